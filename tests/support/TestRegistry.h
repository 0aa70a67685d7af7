#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Each test class of an area registers itself; the area's one executable
// runs them all.
using TestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<TestFactory> &RegisteredTests();

struct TestRegistration {
    explicit TestRegistration(TestFactory factory) { RegisteredTests().push_back(std::move(factory)); }
};

#define KELVANE_TEST(Class)                                                                                       \
    static const TestRegistration registration_##Class([] { return std::make_unique<Class>(); });
