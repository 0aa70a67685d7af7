#include "shell/TaskWindow.h"

#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

TaskWindow::TaskWindow(QWidget *parent) : QWidget(parent) {}

void TaskWindow::place(int left, int top)
{
    QWidget *frameWidget = parentWidget() ? parentWidget() : this;
    frameWidget->move(left, top);
}

int TaskWindow::mainWidth() const
{
    return ModMain::MainWindow()->width();
}

int TaskWindow::mainHeight() const
{
    return ModMain::MainWindow()->height();
}

void TaskWindow::unload()
{
    if (parentWidget())
        parentWidget()->close();
    else
        close();
}
