#include "BenchRun.h"

#include "Measure.h"
#include "platform/Platform.h"
#include "platform/TableExtents.h"
#include "screens/ToolkitWarmUp.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"
#include "toolkit/OperatorConventions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

void Settle()
{
    QApplication::processEvents();
}

void FailOnAnyBox()
{
    SetMessageResponder([](const MessageRequest &request) -> MessageAnswer {
        // Fail does not return, so the lambda needs no answer to give back.
        Fail(QStringLiteral("unexpected box: %1").arg(request.text));
    });
}

namespace {
void WarmUpAsAtSignIn()
{
    // Both callbacks hold `done` by reference, and the loop below keeps this frame alive until it
    // reaches 2.
    int done = 0;
    double longestTurnMs = 0;
    QElapsedTimer whole, turn;
    whole.start();
    turn.start();
    CountTablesAhead(ModMain::DBConn(), [&] { ++done; });
    WarmUpToolkitWhileIdle([&] { ++done; });
    while (done < 2) {
        QCoreApplication::processEvents();
        // Restarting after the measure times the turns apart: 2,500,000 ns counts as 2.5 ms. The
        // first turn also includes starting the two jobs.
        longestTurnMs = std::max(longestTurnMs, double(turn.nsecsElapsed()) / 1e6);
        turn.restart();
    }
    PrintLine(QStringLiteral("the toolkit warmed up and the tables counted while signing in: %1 in all, the "
                             "longest turn %2")
                  .arg(DurationText(double(whole.nsecsElapsed()) / 1e6), DurationText(longestTurnMs)));
}
} // namespace

void StartProgramOn(const QString &applicationFolder, SignIn signIn)
{
    InstallOperatorConventions();
    // The lambda holds its own copy of the folder, as it outlives this call.
    SetPlatformStandIns(PlatformStandIns{{}, {}, [applicationFolder] { return applicationFolder; }});
    ModMain::DBConn().open(ModMain::DatabasePath());
    // The program warms up once its first window (the sign-in) shows.
    ModMain::MainWindow()->show();
    Settle();
    if (signIn == SignIn::WarmingUp)
        WarmUpAsAtSignIn();
}

void QuietPopupWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}
