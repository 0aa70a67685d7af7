#include "TaskCommands.h"

#include "platform/Platform.h"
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
    if (!ModMain::Main())
        return 1;
    DailyBackup::StartInBackground();
    return app.exec();
}
