/*
 * Checks stars in password boxes, exact storage of typed rights and the effect of Enter in the
 * administration windows. Each data function supplies rows that the slot of the same name fetches;
 * where a row names a window, OpenWindow turns that name into the menu command. The slots make
 * their TestDatabase before they open a window. Enter is sent to whichever control has the focus,
 * so the focus is set first.
 */
#include "Keyboard.h"
#include "MessageScript.h"
#include "TaskWindowDriver.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace TaskWindowDriver;

namespace {

struct WindowCommand {
    const char *window;
    const char *command;
};

QWidget *OpenWindow(const QString &window)
{
    static const WindowCommand commands[] = {
        {"FrmAddUsers", "mnuAdduser"}, {"FrmModifyPassWord", "mnuModifyPWD"}, {"FrmDeptManage", "mnuDeptManage"}};
    // For example, FrmDeptManage is opened through mnuDeptManage. A window without an entry gives
    // null, so test rows for another window need a line in the table above.
    for (const WindowCommand &entry : commands)
        if (window == QLatin1String(entry.window))
            return OpenTask(QLatin1String(entry.command), window);
    return nullptr;
}

} // namespace

// The administration windows keep the program's key, password and
// combo-box conventions.
class TestAdminKeys : public QObject {
    Q_OBJECT
private slots:
    void passwordShowsStars_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::newRow("add user: password") << "FrmAddUsers" << "TxtPassWord";
        QTest::newRow("add user: confirmation") << "FrmAddUsers" << "TxtOkPwd";
        QTest::newRow("change password: old") << "FrmModifyPassWord" << "TxtForPWD";
        QTest::newRow("change password: new") << "FrmModifyPassWord" << "TxtNewPWD";
        QTest::newRow("delete user: password") << "FrmModifyPassWord" << "TxtPassWord";
    }
    void passwordShowsStars()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        TestDatabase db;
        auto *entry = OpenWindow(window)->findChild<QLineEdit *>(box);
        QVERIFY(entry);
        ReplaceText(entry, QStringLiteral("pw1"));
        // Both readings matter: text() keeps pw1 for the program, while displayText() has one star
        // for each of its three characters.
        QCOMPARE(entry->text(), QStringLiteral("pw1"));
        QCOMPARE(entry->displayText(), QStringLiteral("***"));
    }

    // Typed rights are stored as typed, whether or not they begin an item of
    // the list, and the first Enter already adds the user.
    void typedRightsStoredExactly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter"); // false: 确认 clicked
        QTest::newRow("Admin, Enter") << "Admin" << true;
        QTest::newRow("Admin, 确认") << "Admin" << false;
        // The list holds Administrators and Guest. A completing combo box could turn g into Guest,
        // since Qt's usual completion ignores letter case; the stored right must stay g.
        QTest::newRow("g, Enter") << "g" << true;
        QTest::newRow("g, 确认") << "g" << false;
        QTest::newRow("Administrator, Enter") << "Administrator" << true;
        QTest::newRow("guest in small letters, Enter") << "guest" << true;
        QTest::newRow("a whole item, Enter") << "Administrators" << true;
    }
    void typedRightsStoredExactly()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        TestDatabase db;
        QWidget *window = OpenWindow(QStringLiteral("FrmAddUsers"));
        Enter(window, QStringLiteral("TxtUserName"), QStringLiteral("Bob"));
        Enter(window, QStringLiteral("TxtPassWord"), QStringLiteral("pw1"));
        Enter(window, QStringLiteral("TxtOkPwd"), QStringLiteral("pw1"));
        auto *rights = window->findChild<QComboBox *>(QStringLiteral("CmbPopedom"));
        FocusOn(rights);
        // The box starts with Guest in it; without clearing, the typed letters could be added to
        // that text.
        rights->clearEditText();
        QTest::keyClicks(rights, typed);
        QCOMPARE(rights->currentText(), typed);

        MessageScript script;
        script.expect(QStringLiteral("用户添加成功"), QStringLiteral("添加成功"));
        // With Enter the key goes to the rights box, which still has the focus from the typing,
        // and must reach the default button on that one press.
        if (byEnter)
            QVERIFY(PressAtFocus(Qt::Key_Return));
        else
            Click(window, QStringLiteral("CmdOK"));
        VERIFY_MESSAGES(script);
        QCOMPARE(db.rows(QStringLiteral("SELECT 用户名称, 用户权限 FROM 管理用户")),
                 (QList<QVariantList>{{QStringLiteral("Bob"), typed}}));
        // An editable combo box normally adds text confirmed with Enter to its items; two must
        // remain, even after an unlisted text such as Admin.
        QCOMPARE(rights->count(), 2);
    }

    // Enter presses the focused button; on anything else, the window's
    // default button, if it has one.
    void enterPresses_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("tab"); // the page shown first; -1: the window has no tabs
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("pressed");
        QTest::newRow("add user: on 确认") << "FrmAddUsers" << -1 << "CmdOK" << QStringList{"CmdOK"};
        QTest::newRow("add user: on 取消") << "FrmAddUsers" << -1 << "CmdCancel" << QStringList{"CmdCancel"};
        QTest::newRow("add user: in the name box") << "FrmAddUsers" << -1 << "TxtUserName" << QStringList{"CmdOK"};
        QTest::newRow("add user: in the rights box") << "FrmAddUsers" << -1 << "CmbPopedom" << QStringList{"CmdOK"};
        QTest::newRow("change password: on 确认") << "FrmModifyPassWord" << 0 << "CmdOK" << QStringList{"CmdOK"};
        QTest::newRow("change password: on 返回") << "FrmModifyPassWord" << 0 << "CmdReture" << QStringList{"CmdReture"};
        // The empty list is an expectation too: Enter here must press no button.
        QTest::newRow("change password: in a box, no default button")
            << "FrmModifyPassWord" << 0 << "TxtUserName" << QStringList{};
        QTest::newRow("delete user: on 删除") << "FrmModifyPassWord" << 1 << "CmdDelUser" << QStringList{"CmdDelUser"};
        QTest::newRow("delete user: on 关闭") << "FrmModifyPassWord" << 1 << "CmdClose" << QStringList{"CmdClose"};
        QTest::newRow("departments: on 添加") << "FrmDeptManage" << 0 << "CmdAdd" << QStringList{"CmdAdd"};
        QTest::newRow("departments: on 修改") << "FrmDeptManage" << 0 << "CmdEdit" << QStringList{"CmdEdit"};
        QTest::newRow("departments: on 删除") << "FrmDeptManage" << 0 << "CmdDelete" << QStringList{"CmdDelete"};
        QTest::newRow("departments: on 移动") << "FrmDeptManage" << 0 << "CmdMove" << QStringList{"CmdMove"};
        QTest::newRow("departments: on 返回") << "FrmDeptManage" << 0 << "CmdReTurn" << QStringList{"CmdReTurn"};
        QTest::newRow("job titles: on 添加") << "FrmDeptManage" << 1 << "CmdAdds" << QStringList{"CmdAdds"};
        QTest::newRow("job titles: on 取消") << "FrmDeptManage" << 1 << "CmdCancel" << QStringList{"CmdCancel"};
    }
    void enterPresses()
    {
        QFETCH(QString, window);
        QFETCH(int, tab);
        QFETCH(QString, focus);
        QFETCH(QStringList, pressed);
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('人事部'), ('财务部')"));
        db.execute(QStringLiteral("INSERT INTO 员工职务 VALUES ('经理'), ('职员')"));
        QWidget *opened = OpenWindow(window);
        // The page is switched before the focus is set, because a control on a hidden page is not
        // visible and cannot take the focus: CmdDelUser, for one, is reached on page 1.
        if (tab >= 0)
            opened->findChild<QTabWidget *>()->setCurrentIndex(tab);
        // In place before the key press, so that a message box raised by the pressed button is
        // answered and does not hold up the test.
        const AnyMessageAnswered answers;
        const ButtonPresses presses(opened);
        QWidget *control = opened->findChild<QWidget *>(focus);
        QVERIFY(control && control->isVisible() && control->isEnabled());
        FocusOn(control);
        QVERIFY(PressAtFocus(Qt::Key_Return));
        // The lists must match in full, so a second press, or the default button pressed besides
        // the focused one, fails: on CmdCancel of FrmAddUsers the result must be CmdCancel alone,
        // without CmdOK.
        QCOMPARE(presses.pressed(), pressed);
    }
};

KELVANE_TEST(TestAdminKeys)
#include "tst_AdminKeys.moc"
