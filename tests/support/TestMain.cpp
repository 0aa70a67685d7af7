#include "TestRegistry.h"

#include "platform/OperatorConventions.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QTest>

std::vector<TestFactory> &RegisteredTests()
{
    static std::vector<TestFactory> tests;
    return tests;
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    RegisterFontSubstitutions();
    InstallOperatorConventions();
    int failures = 0;
    for (const TestFactory &make : RegisteredTests()) {
        std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
