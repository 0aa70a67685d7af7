/*
 * Tests the main window by triggering its menu commands on a signed-in session and looking at what
 * is left: the active child, the counters of the probe windows, the visible windows and the end of
 * the program. The probes stand for real task windows; one counter goes up when the factory runs,
 * the other is handed to the probe to count its unloads. MessageScript is set up before a command
 * and verified after it, and an empty script states that no message is due. Where a window is
 * closed, deferred deletes are processed before the results are read.
 */
#include "MessageScript.h"
#include "ProbeWindow.h"
#include "SignIn.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Windows.h"

#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// "objectName=caption", with " (hidden)" for a command created not visible.
QStringList Describe(QMenu *menu)
{
    QStringList items;
    // A command's own visibility is reported, not that of its menu: the commands of the hidden
    // menu 查询信息 carry no "(hidden)".
    for (QAction *action : menu->actions())
        items << action->objectName() + u'=' + (action->isSeparator() ? QStringLiteral("-") : action->text())
                     + (action->isVisible() ? QString() : QStringLiteral(" (hidden)"));
    return items;
}

Frmmdimain *SignedInMainWindow(TestDatabase &db)
{
    db.addUser(QStringLiteral("Administrator"), QStringLiteral("pw"), QStringLiteral("Administrators"));
    ModMain::Main();
    SignInAs(QStringLiteral("Administrator"), QStringLiteral("pw"));
    return VisibleWindow<Frmmdimain>(QStringLiteral("Frmmdimain"));
}

// The factory runs only if no window of this name exists, so loads counts real creations and not
// calls.
void OpenProbe(Frmmdimain *window, int *unloads, int *loads)
{
    window->showTask(QStringLiteral("FrmProbe"), [unloads, loads] {
        ++*loads;
        return new ProbeWindow(unloads);
    });
}

// A probe task window under a name of its own.
void OpenNamedProbe(Frmmdimain *window, const QString &name, int *unloads)
{
    window->showTask(name, [name, unloads] {
        auto *probe = new ProbeWindow(unloads);
        // The object name is the same name the window is shown under, so that ActiveChild can tell
        // which probe is in front.
        probe->setObjectName(name);
        return probe;
    });
}

QString ActiveChild(Frmmdimain *window)
{
    QMdiSubWindow *active = window->mdiArea()->activeSubWindow();
    return active ? active->widget()->objectName() : QString();
}

} // namespace

class TestFrmmdimain : public QObject {
    Q_OBJECT
private slots:
    void menuTree_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("系统设置") << "mnuSysset" << "系统设置" << true
                              << QStringList{"mnuAdduser=添加用户", "mnuModifyPWD=修改密码", "mnuDeptManage=部门管理",
                                             "mnuChangeLog=修改记录", "mnuLine1=-", "mnuReLogin=重新登录", "mnuSysKey=系统锁定 (hidden)",
                                             "mnuClose=关闭窗口", "mnuLine2=-", "mnuExit=退出系统"};
        QTest::newRow("员工信息") << "mnuRecord" << "员工信息" << true
                              << QStringList{"mnuAddRecord=员工信息", "mnuQueryRecord=查询员工", "查询排班=查询排班"};
        QTest::newRow("考勤管理") << "mnuCheckManage" << "考勤管理" << true
                              << QStringList{"mnuAddCheck=考勤信息", "mnuQueryCheck=查询考勤"};
        QTest::newRow("工作评价") << "mnuWorkComment" << "工作评价" << true
                              << QStringList{"mnuAddComment=添加员工评价", "mnuModifyComment=修改员工评价",
                                             "mnuDeleteComment=删除员工评价", "mnuLine5=-", "mnuQueryComment=查询员工评价"};
        QTest::newRow("员工请假") << "mnuMoveInfo" << "员工请假" << true
                              << QStringList{"mnuAddMove=添加请假", "mnuModifyMove=修改请假", "mnuDeleteMove=删除请假",
                                             "mnuLine6=-", "mnuQueryMove=查询请假"};
        QTest::newRow("工资管理") << "mnuPayManage" << "工资管理" << true
                              << QStringList{"mnuPlanPay=计发员工工资", "mnuUpdatePay=整理员工工资", "mnuLine7=-",
                                             "mnuQueryPay=查询员工工资"};
        QTest::newRow("查询信息") << "mnuQueryInfo" << "查询信息" << false
                              << QStringList{"mnuFindRecord=查询员工档案", "mnuFindCheck=查询考勤信息",
                                             "mnuFindComment=查询员工评价", "mnuFindMove=查询请假信息",
                                             "mnuFindPay=查询员工工资"};
    }
    void menuTree()
    {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(bool, visible);
        QFETCH(QStringList, commands);
        TestDatabase db;
        // The tree is read without a sign-in, so the rows describe the window as it is before
        // anyone has signed in.
        Frmmdimain *window = ModMain::MainWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("Kelvane"));
        QStringList order;
        // The order includes the hidden menu 查询信息, because actions() lists hidden actions too.
        for (QAction *top : window->menuBar()->actions())
            order << top->objectName();
        QCOMPARE(order, (QStringList{"mnuSysset", "mnuRecord", "mnuCheckManage", "mnuWorkComment", "mnuMoveInfo",
                                     "mnuPayManage", "mnuQueryInfo"}));
        auto *found = window->menuBar()->findChild<QMenu *>(menu);
        QVERIFY(found);
        QCOMPARE(found->title(), caption);
        QCOMPARE(found->menuAction()->isVisible(), visible);
        QCOMPARE(Describe(found), commands);
        // A hidden action may count as disabled in Qt, so being enabled is asked only of the
        // visible ones.
        for (QAction *action : found->actions())
            QVERIFY(action->shortcut().isEmpty() && (action->isEnabled() || !action->isVisible()));
    }

    void closeWithoutChildSaysSo()
    {
        TestDatabase db;
        Frmmdimain *window = SignedInMainWindow(db);
        MessageScript script;
        script.expect(QStringLiteral("当前没有活动窗体"), QStringLiteral("关闭窗口"));
        window->command(QStringLiteral("mnuClose"))->trigger();
        VERIFY_MESSAGES(script);
        QVERIFY(window->isVisible());
    }

    void closeUnloadsTheActiveChild()
    {
        TestDatabase db;
        Frmmdimain *window = SignedInMainWindow(db);
        int unloads = 0;
        int loads = 0;
        OpenProbe(window, &unloads, &loads);
        MessageScript script;
        window->command(QStringLiteral("mnuClose"))->trigger();
        // The unload counter and the list of child windows are read only after pending deletes
        // have run.
        ProcessDeletes();
        VERIFY_MESSAGES(script);
        QCOMPARE(unloads, 1);
        QVERIFY(window->mdiArea()->subWindowList().isEmpty());
    }

    // 关闭窗口 leaves the operator on the window that was active before.
    void closeReturnsToThePreviousChild_data()
    {
        QTest::addColumn<QStringList>("shown"); // in the order they are brought up
        QTest::addColumn<QStringList>("activeAfterCloses"); // after the first, then the second close
        QTest::newRow("opened A, B, C") << QStringList{"A", "B", "C"} << QStringList{"B", "A"};
        // Bringing A back makes the order of use B, C, A, so closing A leads to C and closing C to
        // B. By order of creation A would have nothing before it, which is what tells the two
        // orders apart.
        QTest::newRow("A brought back to the front") << QStringList{"A", "B", "C", "A"} << QStringList{"C", "B"};
        // Repeated visits count once: after A, B, C, B, C the order of use is A, B, C.
        QTest::newRow("B brought back, then C") << QStringList{"A", "B", "C", "B", "C"} << QStringList{"B", "A"};
    }
    void closeReturnsToThePreviousChild()
    {
        QFETCH(QStringList, shown);
        QFETCH(QStringList, activeAfterCloses);
        TestDatabase db;
        Frmmdimain *window = SignedInMainWindow(db);
        // The main window has to be the active one, or activeSubWindow would give null and
        // ActiveChild an empty name.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        int unloads = 0;
        for (const QString &name : shown)
            OpenNamedProbe(window, name, &unloads);
        QCOMPARE(ActiveChild(window), shown.last());
        QStringList active;
        for (int i = 0; i < 2; ++i) {
            window->command(QStringLiteral("mnuClose"))->trigger();
            // The next active child is read only after the closed one is really gone.
            ProcessDeletes();
            active << ActiveChild(window);
        }
        QCOMPARE(active, activeAfterCloses);
        QCOMPARE(unloads, 2);
    }

    void aTaskWindowExistsOnce()
    {
        TestDatabase db;
        Frmmdimain *window = SignedInMainWindow(db);
        int unloads = 0;
        int loads = 0;
        OpenProbe(window, &unloads, &loads);
        QMdiSubWindow *first = window->taskFrame(QStringLiteral("FrmProbe"));
        // Measured by the size of the main window, not of the MDI area inside it.
        QCOMPARE(first->pos(), QPoint(window->width() / 3, window->height() / 6));
        // The second request for the same name brings back the existing window: the factory is not
        // run again and no second frame appears.
        OpenProbe(window, &unloads, &loads);
        QCOMPARE(loads, 1);
        QCOMPARE(window->mdiArea()->subWindowList().size(), 1);
        // currentSubWindow, unlike activeSubWindow, does not need the main window to be active, so
        // this test need not wait for activation.
        QCOMPARE(window->mdiArea()->currentSubWindow(), first);
    }

    void signInAgain_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("answered No") << false;
        QTest::newRow("answered Yes") << true;
    }
    void signInAgain()
    {
        QFETCH(bool, yes);
        TestDatabase db;
        Frmmdimain *window = SignedInMainWindow(db);
        int unloads = 0;
        int loads = 0;
        OpenProbe(window, &unloads, &loads);
        MessageScript script;
        script.question(QStringLiteral("确定要重新登录吗？"), QStringLiteral("重新登录"),
                        yes ? MessageAnswer::Yes : MessageAnswer::No);
        window->command(QStringLiteral("mnuReLogin"))->trigger();
        ProcessDeletes();
        VERIFY_MESSAGES(script);
        // With Yes the child window is unloaded and the main window gives way to the sign-in
        // window; with No none of this happens.
        QCOMPARE(unloads, yes ? 1 : 0);
        QCOMPARE(VisibleWindow(QStringLiteral("Frmmdimain")) != nullptr, !yes);
        QCOMPARE(VisibleWindow(QStringLiteral("FrmLogin")) != nullptr, yes);
        // Signing in again is no new start of the program: the database connection is open
        // afterwards, whatever the answer.
        QVERIFY(ModMain::DBConn().isOpen());
        QVERIFY(!db.programEnded());
    }

    void exitSystem_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("answered No") << false;
        QTest::newRow("answered Yes") << true;
    }
    void exitSystem()
    {
        QFETCH(bool, yes);
        TestDatabase db;
        Frmmdimain *window = SignedInMainWindow(db);
        int unloads = 0;
        int loads = 0;
        OpenProbe(window, &unloads, &loads);
        MessageScript script;
        script.question(QStringLiteral("确定要退出系统吗？"), QStringLiteral("退出系统"),
                        yes ? MessageAnswer::Yes : MessageAnswer::No);
        window->command(QStringLiteral("mnuExit"))->trigger();
        VERIFY_MESSAGES(script);
        // The end of the program is recorded for the test instead of ending the process, so the
        // checks after it can run.
        QCOMPARE(db.programEnded(), yes);
        QCOMPARE(unloads, 0); // the end of the program runs no unload handler
    }

    void closeBoxAsksNothing()
    {
        TestDatabase db;
        Frmmdimain *window = SignedInMainWindow(db);
        int unloads = 0;
        int loads = 0;
        OpenProbe(window, &unloads, &loads);
        MessageScript script;
        // Closing the window goes a different way from 退出系统: no question is asked, and the probe
        // is unloaded, where the exit command leaves the counter at 0.
        window->close();
        ProcessDeletes();
        VERIFY_MESSAGES(script);
        QCOMPARE(unloads, 1);
        QVERIFY(!VisibleWindow(QStringLiteral("Frmmdimain")));
        // Closing the main window does not lead back to the sign-in window either, as 重新登录 does.
        QVERIFY(!VisibleWindow(QStringLiteral("FrmLogin")));
    }
};

KELVANE_TEST(TestFrmmdimain)
#include "tst_Frmmdimain.moc"
