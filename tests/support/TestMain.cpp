/*
 * Runs the registered test classes of one executable inside a single QApplication. Static
 * registrations fill the list before main starts; main then sets up the application, splits the
 * command line into its own part and QTest's, and passes each chosen class to qExec with the same
 * QTest arguments. The exit status is 0 only if at least one class ran and none failed.
 */
#include "TestRegistry.h"

#include "TaskCommands.h"

#include "platform/Platform.h"
#include "shell/ModMain.h"
#include "toolkit/Fonts.h"
#include "toolkit/OperatorConventions.h"

#include <QApplication>
#include <QMetaMethod>
#include <QTest>
#include <cstdio>
#include <cstring>

std::vector<RegisteredTest> &RegisteredTests()
{
    // A local static is built at first use, so registrations in other source files can add to it
    // whatever order their static objects are initialised in.
    static std::vector<RegisteredTest> tests;
    return tests;
}

namespace {

// QTest options whose value is the next argument.
bool TakesValue(const char *option)
{
    static const char *const options[] = {"-o",      "-maxwarnings",  "-eventdelay",   "-keydelay",
                                          "-mousedelay", "-seed",     "-iterations",   "-median",
                                          "-minimumvalue", "-minimumtotal", "-perfcounter", "-repeat"};
    for (const char *known : options)
        if (std::strcmp(option, known) == 0)
            return true;
    return false;
}

struct Arguments {
    QByteArray className;          // from -class; empty runs every class
    std::vector<char *> forQTest;  // everything else, program name first
    QList<QByteArray> functions;   // the test functions named, without data tags
};

// For "-class TestA -o log.txt fills:row1" className becomes TestA, forQTest keeps the program
// name and the last three arguments, and functions gets "fills". Skipping the value of -o keeps
// log.txt from being taken for a function name.
Arguments Parse(int argc, char *argv[])
{
    Arguments arguments;
    arguments.forQTest.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-class") == 0 && i + 1 < argc) {
            arguments.className = argv[++i];
            continue;
        }
        arguments.forQTest.push_back(argv[i]);
        if (TakesValue(argv[i]) && i + 1 < argc)
            arguments.forQTest.push_back(argv[++i]);
        else if (argv[i][0] != '-')
            arguments.functions.append(QByteArray(argv[i]).split(':').first());
    }
    return arguments;
}

bool HasFunction(const QObject &test, const QByteArray &function)
{
    const QMetaObject *meta = test.metaObject();
    // Starting at methodOffset leaves out inherited methods, so QObject's own slots never match.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).name() == function)
            return true;
    return false;
}

// A class runs when -class names it, or, without -class, when it has one of
// the functions named (or none is named): so `test_screens listFillsAtRefresh`
// runs that function in the class that has it.
bool Runs(const QObject &test, const char *className, const Arguments &arguments)
{
    if (!arguments.className.isEmpty())
        return arguments.className == className;
    if (arguments.functions.isEmpty())
        return true;
    for (const QByteArray &function : arguments.functions)
        if (HasFunction(test, function))
            return true;
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // QApplication reads this variable when it is constructed, so the default must be set before.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Tests close their windows freely; closing the last one must not make the application quit.
    QApplication::setQuitOnLastWindowClosed(false);
    RegisterFontSubstitutions();
    InstallOperatorConventions();
    ModMain::UseTaskCommands(TaskCommands());
    const Arguments arguments = Parse(argc, argv);
    int failures = 0;
    int ran = 0;
    for (const RegisteredTest &registered : RegisteredTests()) {
        // The object is made before the choice because Runs looks the functions up in its
        // meta-object, so constructors of classes left out run too.
        std::unique_ptr<QObject> test = registered.make();
        if (!Runs(*test, registered.className, arguments))
            continue;
        ++ran;
        failures += QTest::qExec(test.get(), int(arguments.forQTest.size()), const_cast<char **>(arguments.forQTest.data()));
    }
    // A mistyped class or function name ends with status 1 instead of passing as a run without
    // failures.
    if (ran == 0) {
        if (arguments.className.isEmpty())
            std::fprintf(stderr, "No test class here has the functions named.\n");
        else
            std::fprintf(stderr, "No test class %s here.\n", arguments.className.constData());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
