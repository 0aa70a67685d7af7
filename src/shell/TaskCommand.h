#pragma once

#include <QString>
#include <functional>
#include <vector>

class TaskWindow;

// One menu command and the task window it shows. The window's class gives its
// name, which is also the objectName the main window gives it: at most one
// window of a name is loaded at a time. Several commands may show the same
// window; the window does not know which one opened it.
struct TaskCommand {
    using Factory = std::function<TaskWindow *()>;

    QString command;
    QString window;
    Factory make;
};
using TaskCommandTable = std::vector<TaskCommand>;

// The entry for `command` showing a new Window.
template <class Window>
TaskCommand ShowsTask(const char *command)
{
    return {QString::fromUtf8(command), QString::fromLatin1(Window::staticMetaObject.className()),
            [] { return new Window; }};
}
