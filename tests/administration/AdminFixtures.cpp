/*
 * Drives task windows as an operator would: a menu command opens a window through the main window,
 * and its buttons and boxes are then found by object name.
 */
#include "AdminFixtures.h"

#include "Typing.h"
#include "Windows.h"

#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

QWidget *OpenByMenu(const QString &command, const QString &window)
{
    Frmmdimain *main = ModMain::MainWindow();
    main->show();
    // Triggering runs the connected slots before it returns, so the window can be looked up
    // straight after.
    main->command(command)->trigger();
    return main->findChild<QWidget *>(window);
}

bool TaskLoaded(const QString &window)
{
    ProcessDeletes();
    return ModMain::MainWindow()->taskFrame(window) != nullptr;
}

QPushButton *ButtonOf(QWidget *window, const QString &name)
{
    return window->findChild<QPushButton *>(name);
}

void Click(QWidget *window, const QString &button)
{
    QPushButton *target = ButtonOf(window, button);
    // A failed check leaves only this helper; the calling test slot goes on with the failure
    // recorded.
    QVERIFY2(target, qPrintable(button));
    QTest::mouseClick(target, Qt::LeftButton);
}

void Enter(QWidget *window, const QString &box, const QString &text)
{
    auto *target = window->findChild<QLineEdit *>(box);
    QVERIFY2(target, qPrintable(box));
    ReplaceText(target, text);
}

QString TextOf(QWidget *window, const QString &box)
{
    return window->findChild<QLineEdit *>(box)->text();
}
