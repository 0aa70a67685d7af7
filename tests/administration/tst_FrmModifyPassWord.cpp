/*
 * Tests the window that changes a user's password on one tab and deletes a user on the other. A
 * test stores users in 管理用户, fills the boxes, queues the messages it expects, clicks the button
 * and then reads the table to see what was really written. In the tables of cases, a finished
 * action closes the window and a refused or declined one leaves it open. Two tests replace a
 * function used by the program, the message responder or the password hashing, and put it back
 * right after the click so that later tests aren't affected.
 */
#include "MessageScript.h"
#include "TaskWindowDriver.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "book/Passwords.h"
#include "platform/Platform.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <stdexcept>

using namespace TaskWindowDriver;

namespace {

const QString Window = QStringLiteral("FrmModifyPassWord");
// The same text answers an unknown name and a wrong password, so the user isn't told which of the
// two was wrong. The tables of cases also use it as a marker from which the expected title and
// icon are chosen.
const QString NoSuchUser = QStringLiteral("没有该用户");
const QString LastAdministrator =
    QStringLiteral("该用户是最后一个权限为 Administrators 的用户，不能删除：至少要留一个管理员");

QWidget *OpenModifyPassWord()
{
    return OpenTask(QStringLiteral("mnuModifyPWD"), Window);
}

// The user the presses are about, stored as a legacy plain password or in
// hash form, and a bystander whose row must never change.
void StoreUsers(TestDatabase &db, bool plain)
{
    if (plain)
        db.execute(QStringLiteral("INSERT INTO 管理用户 VALUES ('Clerk', 'Old1', 'Guest')"));
    else
        db.addUser(QStringLiteral("Clerk"), QStringLiteral("Old1"), QStringLiteral("Guest"));
    // The bystander has the same password as Clerk, so an update or deletion that matched on the
    // password alone would hit this row too. It stays in plain form, which makes any rewriting
    // visible.
    db.execute(QStringLiteral("INSERT INTO 管理用户 VALUES ('Other', 'Old1', 'Guest')"));
}

// Returns the password as stored, plain or in hash form. The name must be given in its stored
// spelling and not in the variant typed into the window.
QString StoredPassWord(TestDatabase &db, const QString &name)
{
    return db.scalar(QStringLiteral("SELECT 用户口令 FROM 管理用户 WHERE 用户名称 = ?"), {name}).toString();
}

} // namespace

class TestFrmModifyPassWord : public QObject {
    Q_OBJECT
private slots:
    void windowAsDesigned()
    {
        TestDatabase db;
        QWidget *window = OpenModifyPassWord();
        QVERIFY(window);
        QCOMPARE(window->parentWidget()->size(), QSize(Twips(4350), Twips(3510)));
        Frmmdimain *main = ModMain::MainWindow();
        QCOMPARE(main->taskFrame(Window)->pos(), QPoint(main->width() / 3, main->height() / 6));
        QCOMPARE(window->windowTitle(), QStringLiteral("修改密码"));
        // Unlike the department window, this one does have a close button in its title bar.
        QVERIFY(ModMain::MainWindow()->taskFrame(Window)->windowFlags() & Qt::WindowCloseButtonHint);
        auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("SSTModify"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("修改密码"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("删除用户"));
        QCOMPARE(tabs->currentIndex(), 0);
        // A default button is the one that Enter presses in a dialog. None may be set here, on
        // either tab, and the message names the offender.
        for (QPushButton *button : window->findChildren<QPushButton *>())
            QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
    }

    // One row for each control on either tab. The names are matched exactly by findChild, so
    // spellings such as LlbPassWord and CmdReture must be kept as they are.
    void controlsAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption"); // labels and buttons
        // Name boxes take 15 characters and password boxes 10. For labels and buttons the length
        // and the secret flag are fillers that the test never compares.
        QTest::addColumn<int>("maxLength");   // boxes; 0 for the others
        QTest::addColumn<bool>("secret");
        QTest::addColumn<int>("tab");
        QTest::newRow("user-name label") << "LblUserName" << "用户名称：" << 0 << false << 0;
        QTest::newRow("user-name box") << "TxtUserName" << QString() << 15 << false << 0;
        QTest::newRow("old-password label") << "LblForPWD" << "原始密码：" << 0 << false << 0;
        QTest::newRow("old-password box") << "TxtForPWD" << QString() << 10 << true << 0;
        QTest::newRow("new-password label") << "LblNewPWD" << "新 密 码：" << 0 << false << 0;
        QTest::newRow("new-password box") << "TxtNewPWD" << QString() << 10 << true << 0;
        QTest::newRow("confirm button") << "CmdOK" << "确认(&O)" << 0 << false << 0;
        QTest::newRow("return button") << "CmdReture" << "返回(&R)" << 0 << false << 0;
        QTest::newRow("delete name label") << "LblName" << "用户名称：" << 0 << false << 1;
        QTest::newRow("delete name box") << "TxtName" << QString() << 15 << false << 1;
        QTest::newRow("delete password label") << "LlbPassWord" << "用户口令：" << 0 << false << 1;
        QTest::newRow("delete password box") << "TxtPassWord" << QString() << 10 << true << 1;
        QTest::newRow("delete button") << "CmdDelUser" << "删除(&D)" << 0 << false << 1;
        QTest::newRow("close button") << "CmdClose" << "关闭(&C)" << 0 << false << 1;
    }
    void controlsAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, maxLength);
        QFETCH(bool, secret);
        QFETCH(int, tab);
        TestDatabase db;
        QWidget *window = OpenModifyPassWord();
        QWidget *page = window->findChild<QTabWidget *>(QStringLiteral("SSTModify"))->widget(tab);
        // Searched within the page and not the whole window, so a control on the wrong tab counts
        // as missing.
        QWidget *control = page->findChild<QWidget *>(name);
        QVERIFY(control);
        QVERIFY(page->findChild<QWidget *>(tab == 0 ? QStringLiteral("Picture1") : QStringLiteral("Picture2")));
        // qobject_cast gives null for any other type, so each control passes through just the
        // branch that fits it, and one test body serves all three kinds.
        if (auto *label = qobject_cast<QLabel *>(control))
            QCOMPARE(label->text(), caption);
        if (auto *button = qobject_cast<QPushButton *>(control))
            QCOMPARE(button->text(), caption);
        if (auto *box = qobject_cast<QLineEdit *>(control)) {
            QCOMPARE(box->maxLength(), maxLength);
            // Compared in both directions: a password box must hide its text, and a name box must
            // not.
            QCOMPARE(box->echoMode() == QLineEdit::Password, secret);
        }
    }

    void changePassWord_data()
    {
        QTest::addColumn<bool>("plain"); // the user's password stored as legacy plain text
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("oldPassWord");
        QTest::addColumn<QString>("newPassWord");
        QTest::addColumn<QString>("refusal"); // empty: the password is changed
        // The blank at the end belongs to the expected text; the corresponding text for deletion
        // has none.
        const QString empty = QStringLiteral("请输入要修改的用户名及密码 ");
        QTest::newRow("right password") << false << "Clerk" << "Old1" << "New1" << QString();
        // The name is matched without regard to case, and blanks around all three entries are
        // dropped. Case still matters in the password, as the refused entry old1 below shows.
        QTest::newRow("name in another case, blanks around")
            << false << " cLERK " << " Old1 " << " New1 " << QString();
        // Accepted like any other password. The test still demands that the stored text changes,
        // so hashing the same password twice has to give two different results.
        QTest::newRow("new password equal to the old") << false << "Clerk" << "Old1" << "Old1" << QString();
        QTest::newRow("wrong password") << false << "Clerk" << "old1" << "New1" << NoSuchUser;
        QTest::newRow("unknown user") << false << "Nobody" << "Old1" << "New1" << NoSuchUser;
        // A legacy password is accepted as it stands, and the change leaves the new one in hash
        // form.
        QTest::newRow("legacy plain password") << true << "Clerk" << "Old1" << "New1" << QString();
        QTest::newRow("legacy plain in another case") << true << "Clerk" << "OLD1" << "New1" << NoSuchUser;
        QTest::newRow("new password empty") << false << "Clerk" << "Old1" << "" << empty;
        // A name of blanks is treated as missing and gets the request for input, not the answer
        // for an unknown user.
        QTest::newRow("blanks-only name") << false << "   " << "Old1" << "New1" << empty;
    }
    void changePassWord()
    {
        QFETCH(bool, plain);
        QFETCH(QString, name);
        QFETCH(QString, oldPassWord);
        QFETCH(QString, newPassWord);
        QFETCH(QString, refusal);
        TestDatabase db;
        StoreUsers(db, plain);
        // Read before the window opens, as the reference for both outcomes: changed after success,
        // identical after a refusal.
        const QString before = StoredPassWord(db, QStringLiteral("Clerk"));
        QWidget *window = OpenModifyPassWord();
        Enter(window, QStringLiteral("TxtUserName"), name);
        Enter(window, QStringLiteral("TxtForPWD"), oldPassWord);
        Enter(window, QStringLiteral("TxtNewPWD"), newPassWord);

        MessageScript script;
        // Each outcome has its own title, and the refusal text decides which one is due: a failed
        // lookup warns, while a missing entry only informs.
        if (refusal.isEmpty())
            script.expect(QStringLiteral("密码修改成功"), QStringLiteral("密码修改"));
        else if (refusal == NoSuchUser)
            script.expect(NoSuchUser, QStringLiteral("验证失败"), MessageIcon::Warning);
        else
            script.expect(refusal, QStringLiteral("错误提示"), MessageIcon::Information);
        Click(window, QStringLiteral("CmdOK"));
        VERIFY_MESSAGES(script);

        const QString after = StoredPassWord(db, QStringLiteral("Clerk"));
        if (refusal.isEmpty()) {
            // Required for both starting forms, so a legacy user must not end up with a plain
            // password again.
            QVERIFY(IsHashForm(after));
            QVERIFY(after != before);
            // Checked against the trimmed text: for the entry " New1 " the password that works
            // afterwards is New1.
            QVERIFY(CheckPassWord(after, newPassWord.trimmed()));
        } else {
            QCOMPARE(after, before);
            // After a refusal the old password stays in the box just as it was typed, blanks
            // included.
            QCOMPARE(TextOf(window, QStringLiteral("TxtForPWD")), oldPassWord);
        }
        QCOMPARE(StoredPassWord(db, QStringLiteral("Other")), QStringLiteral("Old1"));
        QCOMPARE(TaskLoaded(Window), !refusal.isEmpty());
    }

    void everyPressLooksUpAfresh()
    {
        TestDatabase db;
        // Both users get plain passwords, so that the untouched one can later be compared by its
        // text.
        db.execute(QStringLiteral("INSERT INTO 管理用户 VALUES ('Ann', 'a1', 'Guest'), ('Ben', 'b1', 'Guest')"));
        QWidget *window = OpenModifyPassWord();
        MessageScript script;
        script.expect(NoSuchUser, QStringLiteral("验证失败"), MessageIcon::Warning)
            .expect(QStringLiteral("密码修改成功"), QStringLiteral("密码修改"));
        Enter(window, QStringLiteral("TxtUserName"), QStringLiteral("Ann"));
        // Ben's password under Ann's name, so the first press has to fail.
        Enter(window, QStringLiteral("TxtForPWD"), QStringLiteral("b1"));
        Enter(window, QStringLiteral("TxtNewPWD"), QStringLiteral("n1"));
        Click(window, QStringLiteral("CmdOK"));
        // Only the name changes; both password boxes keep their text. The second press succeeds
        // only if it looks up Ben anew instead of reusing the result for Ann.
        Enter(window, QStringLiteral("TxtUserName"), QStringLiteral("Ben"));
        Click(window, QStringLiteral("CmdOK"));
        VERIFY_MESSAGES(script);
        QCOMPARE(StoredPassWord(db, QStringLiteral("Ann")), QStringLiteral("a1"));
        QVERIFY(CheckPassWord(StoredPassWord(db, QStringLiteral("Ben")), QStringLiteral("n1")));
    }

    void deleteUser_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("passWord");
        QTest::addColumn<QString>("refusal");        // empty: the question is asked
        // Has an effect only where the question is asked. Refused cases carry Yes as a filler,
        // since they end before any question.
        QTest::addColumn<MessageAnswer>("answer"); // to the question
        QTest::addColumn<bool>("deleted");
        const QString empty = QStringLiteral("请输入要删除的用户名及密码");
        const MessageAnswer yes = MessageAnswer::Yes;
        QTest::newRow("right password, Yes") << false << "Clerk" << "Old1" << QString() << yes << true;
        // Answering No ends it without a further message: the row stays and the window remains
        // open.
        QTest::newRow("right password, No") << false << "Clerk" << "Old1" << QString() << MessageAnswer::No << false;
        QTest::newRow("name in another case") << false << " CLERK " << "Old1" << QString() << yes << true;
        QTest::newRow("wrong password") << false << "Clerk" << "Old2" << NoSuchUser << yes << false;
        QTest::newRow("unknown user") << false << "Nobody" << "Old1" << NoSuchUser << yes << false;
        QTest::newRow("legacy plain password") << true << "Clerk" << "Old1" << QString() << yes << true;
        QTest::newRow("legacy plain in another case") << true << "Clerk" << "old1" << NoSuchUser << yes << false;
        // Blanks alone count as no password and bring up the request for input, not the failed
        // lookup.
        QTest::newRow("blanks-only password") << false << "Clerk" << "  " << empty << yes << false;
    }
    void deleteUser()
    {
        QFETCH(bool, plain);
        QFETCH(QString, name);
        QFETCH(QString, passWord);
        QFETCH(QString, refusal);
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, deleted);
        TestDatabase db;
        StoreUsers(db, plain);
        QWidget *window = OpenModifyPassWord();
        window->findChild<QTabWidget *>(QStringLiteral("SSTModify"))->setCurrentIndex(1);
        Enter(window, QStringLiteral("TxtName"), name);
        Enter(window, QStringLiteral("TxtPassWord"), passWord);

        MessageScript script;
        // These conditions are no single chain, because one click can raise two messages: a right
        // password answered with Yes expects the question and then the success, with No the
        // question alone, and a refusal just its own text.
        if (refusal.isEmpty())
            script.expect(QStringLiteral("确定删除该用户？"), QStringLiteral("删除用户"), MessageIcon::Information,
                          MessageButtons::YesNo, answer);
        if (deleted)
            script.expect(QStringLiteral("用户已删除"), QStringLiteral("删除成功"));
        // A failed lookup here has the title 删除失败 and no icon named, unlike the warning under 验证失败
        // when changing a password.
        if (refusal == NoSuchUser)
            script.expect(NoSuchUser, QStringLiteral("删除失败"));
        else if (!refusal.isEmpty())
            script.expect(refusal, QStringLiteral("验证错误"), MessageIcon::Information);
        Click(window, QStringLiteral("CmdDelUser"));
        VERIFY_MESSAGES(script);

        // Counts rows with the stored name, so the entry " CLERK " must have removed Clerk.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 管理用户 WHERE 用户名称 = 'Clerk'")).toInt(),
                 deleted ? 0 : 1);
        QCOMPARE(StoredPassWord(db, QStringLiteral("Other")), QStringLiteral("Old1"));
        QCOMPARE(TaskLoaded(Window), !deleted);
    }

    void lastAdministratorKept_data()
    {
        QTest::addColumn<QStringList>("others"); // rights of the other users of the book
        QTest::addColumn<bool>("deleted");
        QTest::newRow("the only user") << QStringList() << false;
        QTest::newRow("beside guests") << QStringList{"Guest", "Guest"} << false;
        // Rights are compared with their case: administrators in small letters doesn't count as an
        // administrator, so Boss is still the last one.
        QTest::newRow("beside rights in another letter case") << QStringList{"administrators"} << false;
        QTest::newRow("one of two administrators") << QStringList{"Guest", "Administrators"} << true;
    }
    void lastAdministratorKept()
    {
        QFETCH(QStringList, others);
        QFETCH(bool, deleted);
        TestDatabase db;
        db.addUser(QStringLiteral("Boss"), QStringLiteral("b1"), QStringLiteral("Administrators"));
        // The others are named U0, U1 and so on, which keeps them distinct from each other and
        // from Boss.
        for (int i = 0; i < others.size(); ++i)
            db.execute(QStringLiteral("INSERT INTO 管理用户 VALUES (?, 'x', ?)"),
                       {QStringLiteral("U%1").arg(i), others[i]});
        QWidget *window = OpenModifyPassWord();
        window->findChild<QTabWidget *>(QStringLiteral("SSTModify"))->setCurrentIndex(1);
        // Typed in small letters, so the rule must protect the user who is found and not depend on
        // the spelling entered.
        Enter(window, QStringLiteral("TxtName"), QStringLiteral("boss"));
        Enter(window, QStringLiteral("TxtPassWord"), QStringLiteral("b1"));

        MessageScript script;
        // The question comes in every case, even when the deletion will be refused: the check on
        // the last administrator takes effect after the answer Yes.
        script.question(QStringLiteral("确定删除该用户？"), QStringLiteral("删除用户"), MessageAnswer::Yes);
        if (deleted)
            script.expect(QStringLiteral("用户已删除"), QStringLiteral("删除成功"));
        else
            script.expect(LastAdministrator, QStringLiteral("删除失败"), MessageIcon::Warning);
        Click(window, QStringLiteral("CmdDelUser"));
        VERIFY_MESSAGES(script);

        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 管理用户 WHERE 用户名称 = 'Boss'")).toInt(),
                 deleted ? 0 : 1);
        // The total shows that nobody else was removed: two others plus a kept Boss make 3, and
        // two others with Boss deleted make 2.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 管理用户")).toInt(), others.size() + (deleted ? 0 : 1));
        QCOMPARE(TaskLoaded(Window), !deleted);
    }

    void otherAdministratorDeletedWhileAsking()
    {
        // Another desk deletes the second administrator while this desk's
        // question waits: this deletion would now leave none.
        TestDatabase db;
        db.addUser(QStringLiteral("Boss"), QStringLiteral("b1"), QStringLiteral("Administrators"));
        // With Deputy present, Boss isn't the last administrator when the button is pressed, so a
        // check made only at that moment would let the deletion through.
        db.execute(QStringLiteral("INSERT INTO 管理用户 VALUES ('Deputy', 'x', 'Administrators')"));
        QWidget *window = OpenModifyPassWord();
        window->findChild<QTabWidget *>(QStringLiteral("SSTModify"))->setCurrentIndex(1);
        Enter(window, QStringLiteral("TxtName"), QStringLiteral("Boss"));
        Enter(window, QStringLiteral("TxtPassWord"), QStringLiteral("b1"));

        QList<MessageRequest> shown;
        // A responder of its own is used here instead of a MessageScript, because the table has to
        // change while the question is open. It captures locals by reference and so must not
        // outlive this test.
        SetMessageResponder([&](const MessageRequest &request) {
            shown << request;
            // Only the question has Yes and No; the refusal that follows is just acknowledged and
            // must not run the deletion a second time.
            if (request.buttons != MessageButtons::YesNo)
                return MessageAnswer::Ok;
            db.execute(QStringLiteral("DELETE FROM 管理用户 WHERE 用户名称 = 'Deputy'"));
            return MessageAnswer::Yes;
        });
        Click(window, QStringLiteral("CmdDelUser"));
        // Put back before the checks, because a failing QCOMPARE leaves the function at once and
        // would keep a responder that refers to destroyed locals.
        SetMessageResponder({});

        // Expects the question and then the refusal. Checking the count first also protects the
        // access to shown[1].
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, LastAdministrator);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 管理用户 WHERE 用户名称 = 'Boss'")).toInt(), 1);
    }

    void failedHashingIsTold()
    {
        TestDatabase db;
        StoreUsers(db, false);
        const QString before = StoredPassWord(db, QStringLiteral("Clerk"));
        QWidget *window = OpenModifyPassWord();
        Enter(window, QStringLiteral("TxtUserName"), QStringLiteral("Clerk"));
        Enter(window, QStringLiteral("TxtForPWD"), QStringLiteral("Old1"));
        Enter(window, QStringLiteral("TxtNewPWD"), QStringLiteral("New1"));
        // Installed after the users are stored, so Clerk's password is already in place and only
        // the change meets the exception.
        SetPasswordHashing([](const QString &) -> QString { throw std::runtime_error("内存不足，无法加密密码"); });
        MessageScript script;
        // The text of the exception is appended to the statement that the password wasn't changed,
        // so the user learns both the outcome and the cause.
        script.expect(QStringLiteral("密码没有修改：内存不足，无法加密密码"), QStringLiteral("密码修改"),
                      MessageIcon::Error);
        Click(window, QStringLiteral("CmdOK"));
        // Reset before anything is checked: a failing check would return early and leave later
        // tests with a hashing that throws.
        SetPasswordHashing({});
        VERIFY_MESSAGES(script);
        // The hash is made before the row is written, or the write is undone; either way the old
        // password must remain valid.
        QCOMPARE(StoredPassWord(db, QStringLiteral("Clerk")), before);
        QVERIFY(TaskLoaded(Window));
    }

    void userAddedMeanwhileIsFound()
    {
        TestDatabase db;
        // Opened before Dora exists, and kept open while the other window adds her. Names read
        // once at opening would miss her.
        QWidget *modify = OpenModifyPassWord();
        QWidget *add = OpenTask(QStringLiteral("mnuAdduser"), QStringLiteral("FrmAddUsers"));
        Enter(add, QStringLiteral("TxtUserName"), QStringLiteral("Dora"));
        Enter(add, QStringLiteral("TxtPassWord"), QStringLiteral("d1"));
        Enter(add, QStringLiteral("TxtOkPwd"), QStringLiteral("d1"));
        // One script spans both windows, so the addition has to be confirmed before the password
        // change.
        MessageScript script;
        script.expect(QStringLiteral("用户添加成功"), QStringLiteral("添加成功"))
            .expect(QStringLiteral("密码修改成功"), QStringLiteral("密码修改"));
        Click(add, QStringLiteral("CmdOK"));
        Enter(modify, QStringLiteral("TxtUserName"), QStringLiteral("dora"));
        Enter(modify, QStringLiteral("TxtForPWD"), QStringLiteral("d1"));
        Enter(modify, QStringLiteral("TxtNewPWD"), QStringLiteral("d2"));
        Click(modify, QStringLiteral("CmdOK"));
        VERIFY_MESSAGES(script);
        QVERIFY(CheckPassWord(StoredPassWord(db, QStringLiteral("Dora")), QStringLiteral("d2")));
    }

    void closeButtons_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::newRow("返回") << 0 << "CmdReture";
        QTest::newRow("关闭") << 1 << "CmdClose";
    }
    void closeButtons()
    {
        QFETCH(int, tab);
        QFETCH(QString, button);
        TestDatabase db;
        QWidget *window = OpenModifyPassWord();
        window->findChild<QTabWidget *>(QStringLiteral("SSTModify"))->setCurrentIndex(tab);
        // Left empty, so closing by either button must raise no question or message.
        MessageScript script;
        Click(window, button);
        VERIFY_MESSAGES(script);
        QVERIFY(!TaskLoaded(Window));
    }

    void lookUpFailureIsReported()
    {
        TestDatabase db;
        QWidget *window = OpenModifyPassWord();
        // Dropped after the window is open: opening succeeds, and the lookup started by the button
        // is what fails.
        db.execute(QStringLiteral("DROP TABLE 管理用户"));
        Enter(window, QStringLiteral("TxtUserName"), QStringLiteral("Clerk"));
        Enter(window, QStringLiteral("TxtForPWD"), QStringLiteral("Old1"));
        Enter(window, QStringLiteral("TxtNewPWD"), QStringLiteral("New1"));
        MessageScript script;
        script.expect(QStringLiteral("错误描述：no such table: 管理用户\r\n错误代码：1"), QStringLiteral("非法操作"),
                      MessageIcon::Error);
        Click(window, QStringLiteral("CmdOK"));
        VERIFY_MESSAGES(script);
        // A database error during a press is reported and leaves the window open, whereas the
        // department window doesn't load at all when its table is missing.
        QVERIFY(TaskLoaded(Window));
    }
};

KELVANE_TEST(TestFrmModifyPassWord)
#include "tst_FrmModifyPassWord.moc"
