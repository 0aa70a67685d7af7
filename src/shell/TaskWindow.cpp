#include "shell/TaskWindow.h"

#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"
#include "toolkit/OperatorConventions.h"

#include <QKeyEvent>
#include <QPushButton>

TaskWindow::TaskWindow(QWidget *parent) : QWidget(parent)
{
    // Filled with the colour its frame would show through it, so a control
    // that changes repaints the window down from here, not the frame, its
    // title bar and the main window's area behind it as well.
    setAutoFillBackground(true);
}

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
