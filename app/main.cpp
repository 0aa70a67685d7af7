#include "TaskCommands.h"

#include "platform/Platform.h"
#include "shell/ModMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The run ends when the main window's close box leaves no window, not
    // while the sign-in window replaces the main window.
    QApplication::setQuitOnLastWindowClosed(false);
    RegisterFontSubstitutions();
    ModMain::UseTaskCommands(TaskCommands());
    if (!ModMain::Main())
        return 1;
    return app.exec();
}
