/*
 * Runs the main window: it builds the menus from a fixed table, ties commands to task windows and
 * shows those as children of an MDI area. Menu entries and task windows are both found by object
 * name, so these names link the tables to the code. A task command goes through showTask, which
 * reuses an open window or makes, loads, fits and shows a new one. Signing in again, locking and
 * leaving go through their own handlers, and closeEvent uses signingInAgain_ to tell a new sign-in
 * from the end of the run.
 */
#include "shell/Frmmdimain.h"

#include "platform/Platform.h"
#include "shell/DesignFit.h"
#include "shell/FrmLogin.h"
#include "shell/FrmSystemLock.h"
#include "shell/ModMain.h"
#include "shell/TaskWindow.h"
#include "toolkit/MessageBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>

namespace {

struct CommandEntry {
    const char *name;
    const char *caption; // "-" makes a separator
    bool visible = true;
};

struct MenuEntry {
    const char *name;
    const char *caption;
    bool visible;
    std::vector<CommandEntry> commands;
};

// Built at the first call and kept for the run, so the returned reference stays good. The names
// are what command() searches for; renaming one here means renaming it where it is connected too.
const std::vector<MenuEntry> &MenuTree()
{
    static const std::vector<MenuEntry> tree{
        {"mnuSysset", "系统设置", true,
         {{"mnuAdduser", "添加用户"},
          {"mnuModifyPWD", "修改密码"},
          {"mnuDeptManage", "部门管理"},
          {"mnuChangeLog", "修改记录"},
          {"mnuLine1", "-"},
          {"mnuReLogin", "重新登录"},
          {"mnuSysKey", "系统锁定", false},
          {"mnuClose", "关闭窗口"},
          {"mnuLine2", "-"},
          {"mnuExit", "退出系统"}}},
        {"mnuRecord", "员工信息", true,
         {{"mnuAddRecord", "员工信息"}, {"mnuQueryRecord", "查询员工"}, {"查询排班", "查询排班"}}},
        {"mnuCheckManage", "考勤管理", true, {{"mnuAddCheck", "考勤信息"}, {"mnuQueryCheck", "查询考勤"}}},
        {"mnuWorkComment", "工作评价", true,
         {{"mnuAddComment", "添加员工评价"},
          {"mnuModifyComment", "修改员工评价"},
          {"mnuDeleteComment", "删除员工评价"},
          {"mnuLine5", "-"},
          {"mnuQueryComment", "查询员工评价"}}},
        {"mnuMoveInfo", "员工请假", true,
         {{"mnuAddMove", "添加请假"},
          {"mnuModifyMove", "修改请假"},
          {"mnuDeleteMove", "删除请假"},
          {"mnuLine6", "-"},
          {"mnuQueryMove", "查询请假"}}},
        {"mnuPayManage", "工资管理", true,
         {{"mnuPlanPay", "计发员工工资"}, {"mnuUpdatePay", "整理员工工资"}, {"mnuLine7", "-"}, {"mnuQueryPay", "查询员工工资"}}},
        {"mnuQueryInfo", "查询信息", false,
         {{"mnuFindRecord", "查询员工档案"},
          {"mnuFindCheck", "查询考勤信息"},
          {"mnuFindComment", "查询员工评价"},
          {"mnuFindMove", "查询请假信息"},
          {"mnuFindPay", "查询员工工资"}}},
    };
    return tree;
}

} // namespace

Frmmdimain::Frmmdimain(const TaskCommandTable &taskCommands) : mdiArea_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("Frmmdimain"));
    // The window deletes itself after closing, so it must be made with new and not used once it
    // has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kelvane"));
    resize(Twips(11685), Twips(8355));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // System colour 10, the active window border.
    mdiArea_->setBackground(QColor(180, 180, 180));
    // Closing the active child brings back the one that was active before it.
    mdiArea_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(mdiArea_);
    // The menus must exist before the connections below, as command() searches them.
    buildMenu();
    wireTaskCommands(taskCommands);
    connect(command(QStringLiteral("mnuClose")), &QAction::triggered, this, &Frmmdimain::mnuClose_Click);
    connect(command(QStringLiteral("mnuReLogin")), &QAction::triggered, this, &Frmmdimain::mnuReLogin_Click);
    connect(command(QStringLiteral("mnuSysKey")), &QAction::triggered, this, &Frmmdimain::mnuSysKey_Click);
    connect(command(QStringLiteral("mnuExit")), &QAction::triggered, this, &Frmmdimain::mnuExit_Click);
}

void Frmmdimain::buildMenu()
{
    for (const MenuEntry &menuEntry : MenuTree()) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(menuEntry.caption));
        menu->setObjectName(QString::fromUtf8(menuEntry.name));
        menu->menuAction()->setObjectName(QString::fromUtf8(menuEntry.name));
        // A hidden menu or command is still created and can still be found by name and connected.
        menu->menuAction()->setVisible(menuEntry.visible);
        for (const CommandEntry &commandEntry : menuEntry.commands) {
            // A separator shows as a line; a text on it would be drawn beside the line.
            const bool separator = QByteArrayView(commandEntry.caption) == "-";
            auto *action = new QAction(separator ? QString() : QString::fromUtf8(commandEntry.caption), menu);
            action->setObjectName(QString::fromUtf8(commandEntry.name));
            action->setSeparator(separator);
            action->setVisible(commandEntry.visible);
            menu->addAction(action);
        }
    }
}

void Frmmdimain::wireTaskCommands(const TaskCommandTable &taskCommands)
{
    for (const TaskCommand &task : taskCommands)
        connect(command(task.command), &QAction::triggered, this,
                [this, window = task.window, make = task.make] { showTask(window, make); });
}

// Searches the entries inside the menus, not the titles on the bar, so "mnuExit" is found and
// "mnuSysset" is not. An unknown name gives null, and connect then makes no connection.
QAction *Frmmdimain::command(const QString &name) const
{
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        for (QAction *action : menu->actions())
            if (action->objectName() == name)
                return action;
    return nullptr;
}

// Compares the name of the widget inside the frame, which showTask sets, not the name of the frame
// itself.
QMdiSubWindow *Frmmdimain::taskFrame(const QString &windowName) const
{
    for (QMdiSubWindow *frame : mdiArea_->subWindowList())
        if (frame->widget() && frame->widget()->objectName() == windowName)
            return frame;
    return nullptr;
}

// Keeps one window for each name: if one is open it is brought to the front with its contents as
// they are, and the factory is not called.
void Frmmdimain::showTask(const QString &windowName, const TaskFactory &make)
{
    if (QMdiSubWindow *existing = taskFrame(windowName)) {
        existing->show();
        existing->raise();
        mdiArea_->setActiveSubWindow(existing);
        return;
    }
    TaskWindow *window = make();
    window->setObjectName(windowName);
    const TaskWindow::Frame frame = window->frame();
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (frame.closeBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const QSize designed(Twips(frame.widthTwips), Twips(frame.heightTwips));
    // The window takes the full designed size first, since its controls are placed for that size
    // and FitDesignInside measures its factors from it.
    window->setFixedSize(designed);
    QMdiSubWindow *subWindow = mdiArea_->addSubWindow(window, flags);
    subWindow->setAttribute(Qt::WA_DeleteOnClose);
    subWindow->adjustSize();
    // The designed size is the outer frame, title bar included.
    const QSize decoration = subWindow->size() - window->size();
    // Loading comes before the fit, so controls placed by hand during load are scaled with the
    // others. If it fails, closing the subwindow deletes it together with the task window, before
    // either has been shown.
    if (!window->load()) {
        subWindow->close();
        return;
    }
    FitDesignInside(window, designed - decoration);
    // Brings the outer frame back to exactly the designed size and keeps the operator from
    // resizing it.
    subWindow->setFixedSize(designed);
    subWindow->show();
    subWindow->raise();
    mdiArea_->setActiveSubWindow(subWindow);
}

void Frmmdimain::mnuClose_Click()
{
    QMdiSubWindow *active = mdiArea_->currentSubWindow();
    if (!active || !active->close())
        ShowMessage(QStringLiteral("当前没有活动窗体"), QStringLiteral("关闭窗口"));
}

void Frmmdimain::mnuReLogin_Click()
{
    if (ShowMessage(QStringLiteral("确定要重新登录吗？"), QStringLiteral("重新登录"), MessageIcon::Information,
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // close() runs closeEvent before it returns, so the flag has to be set first; otherwise
    // closeEvent would end the run.
    signingInAgain_ = true;
    close();
    auto *login = new FrmLogin;
    login->show();
}

void Frmmdimain::mnuSysKey_Click()
{
    if (ShowMessage(QStringLiteral("确定要锁定系统吗？"), QStringLiteral("锁定系统"), MessageIcon::Information,
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // Hiding keeps the child windows loaded as they are; the lock screen
    // shows this window again once it is unlocked.
    hide();
    auto *lock = new FrmSystemLock;
    // exec returns when the lock screen is finished; until then this handler waits while events go
    // on being handled.
    lock->exec();
}

void Frmmdimain::mnuExit_Click()
{
    if (ShowMessage(QStringLiteral("确定要退出系统吗？"), QStringLiteral("退出系统"), MessageIcon::Information,
                    MessageButtons::YesNo) == MessageAnswer::Yes)
        EndProgram();
}

void Frmmdimain::closeEvent(QCloseEvent *event)
{
    mdiArea_->closeAllSubWindows();
    // The window closes whatever the children answered to their own closing.
    event->accept();
    // Called for a new sign-in as well as at the end of the run, and before quit is asked for.
    ModMain::MainWindowClosed();
    // The close box leaves no window loaded, which ends the run; signing in
    // again keeps it going with the sign-in window.
    if (!signingInAgain_)
        QCoreApplication::quit();
}
