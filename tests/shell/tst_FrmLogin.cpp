/*
 * Drives the sign-in window from start-up to the main window against a fresh TestDatabase and
 * checks what the operator sees, what ModMain remembers and what the user table holds. Each test
 * creates the database, adds its users or settings, and only then calls ModMain::Main, which
 * brings up FrmLogin. Expected message boxes are queued in a MessageScript before the action that
 * raises them and checked afterwards with VERIFY_MESSAGES. Tests that sign in twice go back
 * through the mnuReLogin command, because the failure count, the rights and the write user live in
 * ModMain and have to carry over or change correctly between sessions.
 */
#include "MessageScript.h"
#include "SignIn.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Windows.h"

#include "book/Passwords.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <stdexcept>

namespace {

const QString Failed = QStringLiteral("用户名域密码错误");
const QString FailedTitle = QStringLiteral("登录失败");
const QString Empty = QStringLiteral("用户名密码不能为空");
const QString LastWarning = QStringLiteral("密码错误不得超过三次，否则视您为非法用户！");

// Works only while FrmLogin is showing, since both the window and the box are used without a null
// check.
QString BoxText(const char *name)
{
    return VisibleWindow(QStringLiteral("FrmLogin"))->findChild<QLineEdit *>(QLatin1String(name))->text();
}

// Compared as a whole list with what DisabledCommands returns, so the order counts too: it has to
// follow the order in which findChildren meets the actions in the main window. A command newly
// barred to guests must be added here at its matching place.
const QStringList Restricted{
    QStringLiteral("mnuAdduser"),    QStringLiteral("mnuDeptManage"),  QStringLiteral("mnuAddRecord"),
    QStringLiteral("mnuAddCheck"),   QStringLiteral("mnuAddComment"),  QStringLiteral("mnuModifyComment"),
    QStringLiteral("mnuDeleteComment"), QStringLiteral("mnuAddMove"), QStringLiteral("mnuModifyMove"),
    QStringLiteral("mnuDeleteMove"), QStringLiteral("mnuPlanPay"),     QStringLiteral("mnuUpdatePay")};

// Hidden commands count as disabled in Qt, so only visible ones are asked.
QStringList DisabledCommands(Frmmdimain *window)
{
    // Separators are left out because they are actions as well but no commands. mnuChangeLog,
    // which is hidden from restricted users instead of greyed, drops out through the visibility
    // test and is checked on its own in guestRights.
    QStringList disabled;
    for (QAction *action : window->findChildren<QAction *>())
        if (!action->isEnabled() && !action->isSeparator() && action->isVisible())
            disabled << action->objectName();
    return disabled;
}

} // namespace

class TestFrmLogin : public QObject {
    Q_OBJECT
private slots:
    void windowAsDesigned()
    {
        TestDatabase db;
        QVERIFY(ModMain::Main());
        QWidget *login = VisibleWindow(QStringLiteral("FrmLogin"));
        QVERIFY(login);
        // The trailing blanks belong to the title and take part in the comparison.
        QCOMPARE(login->windowTitle(), QStringLiteral("系统登录                     "));
        QVERIFY(!(login->windowFlags() & Qt::WindowCloseButtonHint));
        auto *name = login->findChild<QLineEdit *>(QStringLiteral("TxtUserName"));
        auto *password = login->findChild<QLineEdit *>(QStringLiteral("TxtPassword"));
        QCOMPARE(name->text(), QStringLiteral("Administrator"));
        QCOMPARE(name->maxLength(), 15);
        QCOMPARE(password->text(), QString());
        QCOMPARE(password->maxLength(), 10);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        auto *signIn = login->findChild<QPushButton *>(QStringLiteral("CmdLogin"));
        QCOMPARE(signIn->text(), QStringLiteral("登录(&L)"));
        QVERIFY(signIn->isDefault());
        QCOMPARE(login->findChild<QPushButton *>(QStringLiteral("CmdCancel"))->text(), QStringLiteral("取消(&C)"));
        QCOMPARE(login->findChild<QLabel *>(QStringLiteral("LblWelcome"))->text(), QStringLiteral("Kelvane"));
        QCOMPARE(login->findChild<QLabel *>(QStringLiteral("LblUserName"))->text(), QStringLiteral("管理员名称："));
        QCOMPARE(login->findChild<QLabel *>(QStringLiteral("LblPassword"))->text(), QStringLiteral("管理员口令："));
        // Two widgets share this object name, so a lookup by findChild would reach just one of
        // them.
        QCOMPARE(login->findChildren<QWidget *>(QStringLiteral("PicLogin")).size(), 2);
        // With the close button gone, close() stands for the other ways of closing a window, such
        // as Alt+F4; the window has to refuse it and stay up.
        login->close();
        QVERIFY(login->isVisible()); // no way out but signing in or 取消
    }

    void passwordPrefillSetting_data()
    {
        QTest::addColumn<QString>("configured"); // null: no setting
        // A null QString marks the absent setting, which an empty but configured value would not,
        // because the test asks isNull() and not isEmpty().
        QTest::newRow("absent") << QString();
        QTest::newRow("configured") << QStringLiteral("abc");
    }
    void passwordPrefillSetting()
    {
        QFETCH(QString, configured);
        TestDatabase db;
        if (!configured.isNull()) {
            // The block ends the life of the QSettings object before Main runs, and its destructor
            // writes the value out, so the file is complete when the program reads it.
            QSettings settings(QDir(db.folder()).filePath(QStringLiteral("DateBase/Kelvane.ini")), QSettings::IniFormat);
            settings.setValue(QStringLiteral("SignInPasswordPrefill"), configured);
        }
        QVERIFY(ModMain::Main());
        QCOMPARE(BoxText("TxtPassword"), configured.isNull() ? QString() : configured);
    }

    void signIn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // empty: the sign-in succeeds
        QTest::addColumn<QString>("recordedName");
        // recordedName is what ModMain keeps after the attempt: the name as typed, less the blanks
        // around it. It is kept after a refusal too, as the "Nobody" row shows, and it does not
        // take on the spelling in the user table.
        QTest::newRow("right entries") << "Administrator" << "secret" << QString() << "Administrator";
        QTest::newRow("blanks around the name") << "  Administrator  " << "secret" << QString() << "Administrator";
        QTest::newRow("name in another letter case") << "ADMINISTRATOR" << "secret" << QString() << "ADMINISTRATOR";
        QTest::newRow("password in another letter case") << "Administrator" << "SECRET" << Failed << "Administrator";
        QTest::newRow("wrong password") << "Administrator" << "wrong" << Failed << "Administrator";
        QTest::newRow("unknown user") << "Nobody" << "secret" << Failed << "Nobody";
        QTest::newRow("empty name") << "" << "secret" << Empty << "";
        // Three blanks trim to nothing, so this counts as a missing password and not as a wrong
        // one.
        QTest::newRow("blanks-only password") << "Administrator" << "   " << Empty << "Administrator";
    }
    void signIn()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, recordedName);
        TestDatabase db;
        db.addUser(QStringLiteral("Administrator"), QStringLiteral("secret"), QStringLiteral("Administrators"));
        QVERIFY(ModMain::Main());
        MessageScript script;
        // Rows that succeed run with an empty script.
        if (!message.isEmpty())
            script.expect(message, FailedTitle, MessageIcon::Warning);
        SignInAs(name, password);
        VERIFY_MESSAGES(script);

        QCOMPARE(ModMain::SignIn().LoginUserName, recordedName);
        // The remembered password is the trimmed one, whether or not the sign-in succeeded. It is
        // asked through matches() and not read back as text.
        QCOMPARE(ModMain::SignIn().LoginPassWord.matches(password.trimmed()), true);
        QCOMPARE(VisibleWindow(QStringLiteral("Frmmdimain")) != nullptr, message.isEmpty());
        QCOMPARE(VisibleWindow(QStringLiteral("FrmLogin")) == nullptr, message.isEmpty());
        // Missing entries do not use up one of the three attempts; only a wrong name or password
        // raises the count. The values 0 and 1 also require the count to start at 0 for each row.
        QCOMPARE(ModMain::SignIn().LoginFailCount, message == Failed ? 1 : 0);
        if (message == Empty) {
            // After missing entries the window returns to its starting state, with the default
            // name and a blank password, even in the row where the name was typed and only the
            // password was blank. After a wrong entry both boxes keep what was typed, so that it
            // can be corrected.
            QCOMPARE(BoxText("TxtUserName"), QStringLiteral("Administrator"));
            QCOMPARE(BoxText("TxtPassword"), QString());
        } else if (message == Failed) {
            QCOMPARE(BoxText("TxtUserName"), name);
            QCOMPARE(BoxText("TxtPassword"), password);
        } else {
            QCOMPARE(ModMain::SignIn().LoginPopedom, QStringLiteral("Administrators"));
        }
    }

    // Failures add up over the whole run: a successful sign-in between them does not reset the
    // count. Here "x" and "y" make two, "secret" gets in, and after signing in again "z" is the
    // third, which brings the last warning in place of the usual message and ends the program with
    // status 0.
    void thirdFailureEndsTheProgram()
    {
        TestDatabase db;
        db.addUser(QStringLiteral("Administrator"), QStringLiteral("secret"), QStringLiteral("Administrators"));
        QVERIFY(ModMain::Main());
        MessageScript script;
        script.expect(Failed, FailedTitle, MessageIcon::Warning).expect(Failed, FailedTitle, MessageIcon::Warning);
        SignInAs(QStringLiteral("Administrator"), QStringLiteral("x"));
        SignInAs(QStringLiteral("Administrator"), QStringLiteral("y"));
        QVERIFY(!db.programEnded());
        SignInAs(QStringLiteral("Administrator"), QStringLiteral("secret"));
        QVERIFY(VisibleWindow(QStringLiteral("Frmmdimain")));

        // The answer has to be queued first, because trigger() runs the command at once and the
        // question comes up inside that call.
        script.question(QStringLiteral("确定要重新登录吗？"), QStringLiteral("重新登录"), MessageAnswer::Yes);
        ModMain::MainWindow()->command(QStringLiteral("mnuReLogin"))->trigger();
        ProcessDeletes();
        script.expect(LastWarning, QStringLiteral("警告"), MessageIcon::Error);
        SignInAs(QStringLiteral("Administrator"), QStringLiteral("z"));
        VERIFY_MESSAGES(script);
        QVERIFY(db.programEnded());
        QCOMPARE(db.endStatus(), 0);
    }

    void cancelEndsTheProgram()
    {
        TestDatabase db;
        QVERIFY(ModMain::Main());
        MessageScript script;
        QTest::mouseClick(VisibleWindow(QStringLiteral("FrmLogin"))->findChild<QPushButton *>(QStringLiteral("CmdCancel")),
                          Qt::LeftButton);
        VERIFY_MESSAGES(script);
        QVERIFY(db.programEnded());
    }

    void legacyPlainPasswordIsUpgraded()
    {
        TestDatabase db;
        // Written by plain SQL so that the password is stored as readable text. This is the one
        // user the test adds, which is why the later queries need no WHERE.
        db.execute(QStringLiteral("INSERT INTO 管理用户 VALUES ('Old', 'Pass12', 'Administrators')"));
        QVERIFY(ModMain::Main());
        MessageScript script;
        script.expect(Failed, FailedTitle, MessageIcon::Warning);
        // A wrong letter case is refused for plain passwords as well, and a refused attempt must
        // leave the stored text untouched.
        SignInAs(QStringLiteral("Old"), QStringLiteral("pass12"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 用户口令 FROM 管理用户")).toString(), QStringLiteral("Pass12"));

        SignInAs(QStringLiteral("Old"), QStringLiteral("Pass12"));
        const QString stored = db.scalar(QStringLiteral("SELECT 用户口令 FROM 管理用户")).toString();
        QVERIFY(IsHashForm(stored));
        QVERIFY(CheckPassWord(stored, QStringLiteral("Pass12")));

        // The second round signs in against the hash that the first one stored, proving that the
        // upgrade does not lock the user out.
        script.question(QStringLiteral("确定要重新登录吗？"), QStringLiteral("重新登录"), MessageAnswer::Yes);
        ModMain::MainWindow()->command(QStringLiteral("mnuReLogin"))->trigger();
        ProcessDeletes();
        SignInAs(QStringLiteral("Old"), QStringLiteral("Pass12"));
        VERIFY_MESSAGES(script);
        QVERIFY(VisibleWindow(QStringLiteral("Frmmdimain")));
    }

    void legacyPasswordKeptWhenHashingFails()
    {
        // The password was right: the sign-in stands, the operator is told,
        // and the next sign-in tries the upgrade again.
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 管理用户 VALUES ('Old', 'Pass12', 'Administrators')"));
        QVERIFY(ModMain::Main());
        // The text of the exception reappears as the second half of the expected warning.
        SetPasswordHashing([](const QString &) -> QString { throw std::runtime_error("内存不足，无法加密密码"); });
        MessageScript script;
        script.expect(QStringLiteral("口令仍以旧形式保存：内存不足，无法加密密码"), QStringLiteral("登录"),
                      MessageIcon::Warning);
        SignInAs(QStringLiteral("Old"), QStringLiteral("Pass12"));
        // Put back before the checks, since a failing check returns from the test at once and
        // would leave the throwing function in place for later tests.
        SetPasswordHashing({});
        VERIFY_MESSAGES(script);
        QVERIFY(VisibleWindow(QStringLiteral("Frmmdimain")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT 用户口令 FROM 管理用户")).toString(), QStringLiteral("Pass12"));
    }

    void guestRights_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("restricted");
        QTest::newRow("Guest") << "Guest" << true;
        // Only the exact spelling "Administrators" lifts the restriction; other rights, including
        // none, are treated as a guest's.
        QTest::newRow("another letter case") << "administrators" << true;
        QTest::newRow("empty rights") << "" << true;
        QTest::newRow("Administrators") << "Administrators" << false;
    }
    void guestRights()
    {
        QFETCH(QString, rights);
        QFETCH(bool, restricted);
        TestDatabase db;
        db.addUser(QStringLiteral("U"), QStringLiteral("pw"), rights);
        QVERIFY(ModMain::Main());
        SignInAs(QStringLiteral("U"), QStringLiteral("pw"));
        auto *window = VisibleWindow<Frmmdimain>(QStringLiteral("Frmmdimain"));
        QVERIFY(window);
        QCOMPARE(ModMain::SignIn().LoginPopedom, rights);
        QCOMPARE(DisabledCommands(window), restricted ? Restricted : QStringList{});
        QCOMPARE(window->command(QStringLiteral("mnuChangeLog"))->isVisible(), !restricted);
    }

    // What this desk stores is logged under the user as the book spells the
    // name, however it was typed; signing in again changes it.
    void signedInUserNamesTheWrites()
    {
        TestDatabase db;
        db.addUser(QStringLiteral("Clerk"), QStringLiteral("pw"), QStringLiteral("Guest"));
        db.addUser(QStringLiteral("Administrator"), QStringLiteral("pw"), QStringLiteral("Administrators"));
        QVERIFY(ModMain::Main());
        // Before anyone signs in, the connection carries no user name.
        QCOMPARE(ModMain::DBConn().actor(), QString());
        SignInAs(QStringLiteral("CLERK"), QStringLiteral("pw"));
        QVERIFY(VisibleWindow(QStringLiteral("Frmmdimain")));
        // Typed as "CLERK" but logged as "Clerk": the write user comes from the stored row, unlike
        // LoginUserName, which keeps the typed form.
        QCOMPARE(ModMain::DBConn().actor(), QStringLiteral("Clerk"));
        MessageScript script;
        script.question(QStringLiteral("确定要重新登录吗？"), QStringLiteral("重新登录"), MessageAnswer::Yes);
        ModMain::MainWindow()->command(QStringLiteral("mnuReLogin"))->trigger();
        ProcessDeletes();
        SignInAs(QStringLiteral("Administrator"), QStringLiteral("pw"));
        VERIFY_MESSAGES(script);
        QCOMPARE(ModMain::DBConn().actor(), QStringLiteral("Administrator"));
    }

    // The restrictions of the first session must not linger: after a guest, an administrator finds
    // no command disabled and mnuChangeLog visible again.
    void adminAfterGuestGetsEveryCommand()
    {
        TestDatabase db;
        db.addUser(QStringLiteral("G"), QStringLiteral("pw"), QStringLiteral("Guest"));
        db.addUser(QStringLiteral("A"), QStringLiteral("pw"), QStringLiteral("Administrators"));
        QVERIFY(ModMain::Main());
        SignInAs(QStringLiteral("G"), QStringLiteral("pw"));
        MessageScript script;
        script.question(QStringLiteral("确定要重新登录吗？"), QStringLiteral("重新登录"), MessageAnswer::Yes);
        ModMain::MainWindow()->command(QStringLiteral("mnuReLogin"))->trigger();
        ProcessDeletes();
        SignInAs(QStringLiteral("A"), QStringLiteral("pw"));
        VERIFY_MESSAGES(script);
        auto *window = VisibleWindow<Frmmdimain>(QStringLiteral("Frmmdimain"));
        QCOMPARE(DisabledCommands(window), QStringList{});
        QVERIFY(window->command(QStringLiteral("mnuChangeLog"))->isVisible());
    }
};

KELVANE_TEST(TestFrmLogin)
#include "tst_FrmLogin.moc"
