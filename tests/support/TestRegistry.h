#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Each test class of a folder registers itself under its class name; the
// folder's one executable runs them (see TestMain.cpp for the arguments).
using TestFactory = std::function<std::unique_ptr<QObject>()>;

struct RegisteredTest {
    const char *className;
    TestFactory make;
};
std::vector<RegisteredTest> &RegisteredTests();

struct TestRegistration {
    TestRegistration(const char *className, TestFactory make)
    {
        RegisteredTests().push_back({className, std::move(make)});
    }
};

// Written at the start of a line: the build reads it to list the class with CTest.
#define KELVANE_TEST(Class)                                                                                       \
    static const TestRegistration registration_##Class(#Class, [] { return std::make_unique<Class>(); });
