#include "TaskCommands.h"

#include "platform/Platform.h"
#include "platform/TableExtents.h"
#include "screens/ToolkitWarmUp.h"
#include "shell/DailyBackup.h"
#include "shell/ModMain.h"
#include "toolkit/Fonts.h"
#include "toolkit/OperatorConventions.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The run ends when the main window's close box leaves no window, not
    // while the sign-in window replaces the main window.
    QApplication::setQuitOnLastWindowClosed(false);
    RegisterFontSubstitutions();
    InstallOperatorConventions();
    ModMain::UseTaskCommands(TaskCommands());
    // The day's copy after the sign-in, which upgrades a legacy password;
    // the end's copy only for a run in which someone worked.
    ModMain::UseFirstSignInTask([] {
        DailyBackup::StartInBackground();
        SetCleanEndTask(DailyBackup::TakeAtProgramEnd);
    });
    if (!ModMain::Main())
        return 1;
    WarmUpToolkitWhileIdle();
    CountTablesAhead(ModMain::DBConn());
    const int status = app.exec();
    if (status == 0)
        RunCleanEndTask();
    return status;
}
