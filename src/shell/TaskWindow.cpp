#include "shell/TaskWindow.h"

#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"
#include "toolkit/OperatorConventions.h"

#include <QKeyEvent>
#include <QPushButton>

TaskWindow::TaskWindow(QWidget *parent) : QWidget(parent) {}

void TaskWindow::keyPressEvent(QKeyEvent *event)
{
    if (IsEnterKey(event)) {
        for (QPushButton *button : findChildren<QPushButton *>()) {
            if (button->isDefault() && button->isVisible()) {
                if (button->isEnabled())
                    button->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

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
