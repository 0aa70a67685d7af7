/*
 * Drives the add-user window from opening to closing and compares its look, its messages and the
 * rows it stores. A typical slot creates a TestDatabase, opens the window through the menu, fills
 * the three boxes, puts the expected message in a script and clicks CmdOK, then reads the user
 * table back. A refusal leaves the window loaded with its entries; a success stores one row and
 * unloads it. The window works on the shared recordset ModMain::Rs().Users, so several slots also
 * check whether that is open, idle or closed.
 */
#include "MessageScript.h"
#include "TaskWindowDriver.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Typing.h"

#include "book/Passwords.h"
#include "platform/Platform.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

using namespace TaskWindowDriver;

namespace {

const QString Window = QStringLiteral("FrmAddUsers");
// One character more than the 15 that the window's length check allows.
const QString SixteenCharacters = QStringLiteral("abcdefghijklmnop");

QWidget *OpenAddUsers()
{
    return OpenTask(QStringLiteral("mnuAdduser"), Window);
}

// The rights box is left alone, so it keeps the Guest it opens with unless a test changes it.
void FillIn(QWidget *window, const QString &name, const QString &password, const QString &confirmation)
{
    Enter(window, QStringLiteral("TxtUserName"), name);
    Enter(window, QStringLiteral("TxtPassWord"), password);
    Enter(window, QStringLiteral("TxtOkPwd"), confirmation);
}

// Rowid order lists users in the order they were added, so Bob comes before Bobby in
// afterRepeatedName.
QList<QVariantList> StoredUsers(TestDatabase &db)
{
    return db.rows(QStringLiteral("SELECT 用户名称, 用户口令, 用户权限 FROM 管理用户 ORDER BY rowid"));
}

} // namespace

class TestFrmAddUsers : public QObject {
    Q_OBJECT
private slots:
    void windowAsDesigned()
    {
        TestDatabase db;
        QWidget *window = OpenAddUsers();
        QVERIFY(window);
        QCOMPARE(window->parentWidget()->size(), QSize(Twips(4590), Twips(3150)));
        Frmmdimain *main = ModMain::MainWindow();
        // The expected place follows the main window's current size, by whole-number division: at
        // 1000 by 600 it would be 333, 100.
        QCOMPARE(main->taskFrame(Window)->pos(), QPoint(main->width() / 3, main->height() / 6));
        QCOMPARE(window->windowTitle(), QStringLiteral("添加用户"));
        QVERIFY(ModMain::MainWindow()->taskFrame(Window)->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(window->findChild<QWidget *>(QStringLiteral("PicAddUser")));
        auto *rights = window->findChild<QComboBox *>(QStringLiteral("CmbPopedom"));
        QCOMPARE(rights->count(), 2);
        QCOMPARE(rights->itemText(0), QStringLiteral("Administrators"));
        QCOMPARE(rights->itemText(1), QStringLiteral("Guest"));
        QCOMPARE(rights->currentText(), QStringLiteral("Guest"));
        QVERIFY(rights->isEditable());
        QVERIFY(ButtonOf(window, QStringLiteral("CmdOK"))->isDefault());
        // Opening the window opens the shared user recordset; addsUser and afterRepeatedName check
        // that it is closed again with the window.
        QVERIFY(ModMain::Rs().Users.isOpen());
    }

    void controlsAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption"); // labels and buttons
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<int>("maxLength"); // boxes; 0 for the others
        const QString nameTip = QStringLiteral("用户名称字符长度不能超过15");
        const QString passwordTip = QStringLiteral("用户密码字符长度不能超过15");
        // A row fills only what its kind of control has: captions for labels and buttons, a length
        // for boxes. The tool tip is compared for all, so an empty one means that the control must
        // have none.
        QTest::newRow("user-name label") << "LblUserName" << "用户名称：" << QString() << 0;
        QTest::newRow("user-name box") << "TxtUserName" << QString() << nameTip << 15;
        QTest::newRow("password label") << "LblPassWord" << "用户密码：" << passwordTip << 0;
        QTest::newRow("password box") << "TxtPassWord" << QString() << passwordTip << 10;
        QTest::newRow("confirmation label") << "LblOkPwd" << "确认密码：" << QString() << 0;
        QTest::newRow("confirmation box") << "TxtOkPwd" << QString() << passwordTip << 10;
        QTest::newRow("rights label") << "LblPopedom" << "用户权限：" << QString() << 0;
        QTest::newRow("confirm button") << "CmdOK" << "确认(&O)" << QString() << 0;
        QTest::newRow("cancel button") << "CmdCancel" << "取消(&C)" << QString() << 0;
    }
    void controlsAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, toolTip);
        QFETCH(int, maxLength);
        TestDatabase db;
        QWidget *window = OpenAddUsers();
        QWidget *control = window->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->toolTip(), toolTip);
        // At most one of these casts succeeds, so the columns that do not apply to the control are
        // never compared.
        if (auto *label = qobject_cast<QLabel *>(control))
            QCOMPARE(label->text(), caption);
        if (auto *button = qobject_cast<QPushButton *>(control))
            QCOMPARE(button->text(), caption);
        if (auto *box = qobject_cast<QLineEdit *>(control)) {
            QCOMPARE(box->maxLength(), maxLength);
            QCOMPARE(box->echoMode(), name == u"TxtUserName" ? QLineEdit::Normal : QLineEdit::Password);
        }
    }

    // The checks come in a fixed order: emptiness, length, confirmation,
    // then the table's own refusal of a repeated name.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<MessageIcon>("icon");
        // The blank at the end belongs to the expected text, as in differs and exists.
        const QString empty = QStringLiteral("请输入要添加的用户名及密码 ");
        const QString tooLong = QStringLiteral("用户名与密码长度不能大于15");
        const QString differs = QStringLiteral("两次密码不一致 ");
        const QString exists = QStringLiteral("用户已存在 ");
        const QString tip = QStringLiteral("错误提示");
        const QString check = QStringLiteral("验证错误");
        const MessageIcon info = MessageIcon::Information;
        QTest::newRow("name empty") << "" << "pw" << "pw" << empty << tip << info;
        // Three blanks count as empty, so the password is judged without its surrounding blanks.
        QTest::newRow("blanks-only password") << "Bob" << "   " << "   " << empty << tip << info;
        QTest::newRow("confirmation empty") << "Bob" << "pw" << "" << empty << tip << info;
        // Breaks two checks at once: the name has 16 characters and the password is empty. The
        // message about emptiness must win.
        QTest::newRow("empty before too long") << SixteenCharacters << "" << "" << empty << tip << info;
        QTest::newRow("name too long") << SixteenCharacters << "pw" << "pw" << tooLong << check << info;
        QTest::newRow("password too long") << "Bob" << SixteenCharacters << SixteenCharacters << tooLong << check << info;
        // Here the 16-character name and the differing px both offend, and the length is told
        // first.
        QTest::newRow("too long before differing") << SixteenCharacters << "pw" << "px" << tooLong << check << info;
        // pw and PW differ only in letter case, so the comparison must be case-sensitive.
        QTest::newRow("confirmation differs") << "Bob" << "pw" << "PW" << differs << check << MessageIcon::Warning;
        // The table already holds Administrator, so names must be compared without regard to case.
        QTest::newRow("name in another letter case") << "administrator" << "pw" << "pw" << exists << "提示信息" << info;
        QTest::newRow("blanks around a repeated name") << "  ADMINISTRATOR " << "pw" << "pw" << exists << "提示信息" << info;
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(MessageIcon, icon);
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 管理用户 VALUES ('Administrator', 'secret', 'Administrators')"));
        const QList<QVariantList> before = StoredUsers(db);
        QWidget *window = OpenAddUsers();
        // The boxes stop typing at 15 and 10 characters; widened here so that
        // the window's own length check can be reached.
        for (QLineEdit *box : window->findChildren<QLineEdit *>())
            box->setMaxLength(32);
        FillIn(window, name, password, confirmation);

        MessageScript script;
        script.expect(message, title, icon);
        Click(window, QStringLiteral("CmdOK"));
        VERIFY_MESSAGES(script);

        QCOMPARE(StoredUsers(db), before);
        QVERIFY(TaskLoaded(Window));
        // A refused name must not leave a half-added record pending in the shared recordset, where
        // the next try or the closing would meet it.
        QCOMPARE(ModMain::Rs().Users.editMode(), Recordset::EditMode::None);
        // The boxes keep the entries as typed, blanks included: the row with blanks around
        // ADMINISTRATOR must still show them and not a trimmed name.
        QCOMPARE(TextOf(window, QStringLiteral("TxtUserName")), name);
        QCOMPARE(TextOf(window, QStringLiteral("TxtOkPwd")), confirmation);
    }

    void afterRepeatedName_data()
    {
        QTest::addColumn<bool>("correctName"); // false: the window is closed instead
        QTest::newRow("name corrected") << true;
        QTest::newRow("window closed instead") << false;
    }
    void afterRepeatedName()
    {
        QFETCH(bool, correctName);
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 管理用户 VALUES ('Bob', 'secret', 'Guest')"));
        QWidget *window = OpenAddUsers();
        FillIn(window, QStringLiteral("BOB"), QStringLiteral("pw"), QStringLiteral("pw"));
        MessageScript script;
        script.expect(QStringLiteral("用户已存在 "), QStringLiteral("提示信息"), MessageIcon::Information);
        Click(window, QStringLiteral("CmdOK"));
        if (correctName) {
            script.expect(QStringLiteral("用户添加成功"), QStringLiteral("添加成功"));
            // Only the name is typed again; the passwords from the first try are still in their
            // boxes and serve the second.
            Enter(window, QStringLiteral("TxtUserName"), QStringLiteral("Bobby"));
            Click(window, QStringLiteral("CmdOK"));
        } else {
            Click(window, QStringLiteral("CmdCancel"));
        }
        VERIFY_MESSAGES(script);

        const QStringList expected = correctName ? QStringList{"Bob", "Bobby"} : QStringList{"Bob"};
        QStringList names;
        for (const QVariantList &row : StoredUsers(db))
            names << row.at(0).toString();
        QCOMPARE(names, expected);
        // Both endings unload the window and close its recordset, even though one of them comes
        // straight after a refused record.
        QVERIFY(!TaskLoaded(Window));
        QVERIFY(!ModMain::Rs().Users.isOpen());
    }

    void addsUser_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("rights"); // null: left as the window offers it
        QTest::addColumn<QString>("pressed"); // a button, or the box in which Enter is pressed
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedPassword");
        QTest::addColumn<QString>("storedRights");
        QTest::newRow("rights left at Guest") << "Bob" << "pw1" << QString() << "CmdOK" << "Bob" << "pw1" << "Guest";
        QTest::newRow("rights typed in another letter case")
            << "Bob" << "pw1" << "administrators" << "CmdOK" << "Bob" << "pw1" << "administrators";
        // All three entries are stored trimmed: Bob, pw1 and Clerk. Rights need not be one of the
        // two listed items.
        QTest::newRow("blanks around the entries")
            << "  Bob  " << " pw1 " << "  Clerk " << "CmdOK" << "Bob" << "pw1" << "Clerk";
        QTest::newRow("Enter in the confirmation box")
            << "张三" << "pw1" << QString() << "TxtOkPwd" << "张三" << "pw1" << "Guest";
        QTest::newRow("Enter in the rights combo")
            << "Bob" << "pw1" << "Clerk" << "CmbPopedom" << "Bob" << "pw1" << "Clerk";
    }
    void addsUser()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, rights);
        QFETCH(QString, pressed);
        QFETCH(QString, storedName);
        QFETCH(QString, storedPassword);
        QFETCH(QString, storedRights);
        TestDatabase db;
        QWidget *window = OpenAddUsers();
        FillIn(window, name, password, password);
        if (!rights.isNull())
            ReplaceText(window->findChild<QComboBox *>(QStringLiteral("CmbPopedom")), rights);

        MessageScript script;
        script.expect(QStringLiteral("用户添加成功"), QStringLiteral("添加成功"));
        // The prefix separates buttons from boxes: CmdOK is clicked, while CmbPopedom and TxtOkPwd
        // get the Return key, which must reach the default button.
        if (pressed.startsWith(u"Cmd"))
            Click(window, pressed);
        else
            QTest::keyClick(window->findChild<QWidget *>(pressed), Qt::Key_Return);
        VERIFY_MESSAGES(script);

        const QList<QVariantList> users = StoredUsers(db);
        QCOMPARE(users.size(), 1);
        QCOMPARE(users[0][0].toString(), storedName);
        const QString stored = users[0][1].toString();
        // The password is stored as a hash and not as text, so it is checked with CheckPassWord
        // instead of being compared directly. For the row with blanks, the hash must fit pw1.
        QVERIFY(IsHashForm(stored));
        QVERIFY(CheckPassWord(stored, storedPassword));
        QCOMPARE(users[0][2].toString(), storedRights);
        QVERIFY(!TaskLoaded(Window));
        QVERIFY(!ModMain::Rs().Users.isOpen());
    }

    void failedHashingIsTold()
    {
        // The password library can fail (no memory for the hash): the
        // operator is told, nothing is stored, and the window stays.
        TestDatabase db;
        QWidget *window = OpenAddUsers();
        FillIn(window, QStringLiteral("Bob"), QStringLiteral("pw1"), QStringLiteral("pw1"));
        // The replacement throws in place of hashing; the text of the exception must appear after
        // the colon in the message.
        SetPasswordHashing([](const QString &) -> QString { throw std::runtime_error("内存不足，无法加密密码"); });
        MessageScript script;
        script.expect(QStringLiteral("用户没有添加：内存不足，无法加密密码"), QStringLiteral("添加失败"),
                      MessageIcon::Error);
        Click(window, QStringLiteral("CmdOK"));
        // Put back before the checks, because a failed check leaves the slot at once and would
        // carry the failing hash into later tests. The second click below needs the real one too.
        SetPasswordHashing({});
        VERIFY_MESSAGES(script);
        QCOMPARE(StoredUsers(db), QList<QVariantList>());
        QVERIFY(TaskLoaded(Window));

        // Nothing is typed again: the entries kept from the failed try are enough for the second
        // click to add Bob.
        script.expect(QStringLiteral("用户添加成功"), QStringLiteral("添加成功"));
        Click(window, QStringLiteral("CmdOK"));
        VERIFY_MESSAGES(script);
        QCOMPARE(StoredUsers(db).size(), 1);
    }

    void missingTableIsReported()
    {
        TestDatabase db;
        db.execute(QStringLiteral("DROP TABLE 管理用户"));
        // The script is ready before the window opens, because the failure comes up during the
        // opening itself and not after a click.
        MessageScript script;
        script.expect(QStringLiteral("错误描述：no such table: 管理用户\r\n错误代码：1"), QStringLiteral("非法操作"),
                      MessageIcon::Error);
        OpenAddUsers();
        VERIFY_MESSAGES(script);
        // The failed opening must leave no window behind and must not end the program.
        QVERIFY(!TaskLoaded(Window));
        QVERIFY(!db.programEnded());
    }
};

KELVANE_TEST(TestFrmAddUsers)
#include "tst_FrmAddUsers.moc"
