/*
 * Tries to save and delete a department, and to add a user, while another holder locks the book,
 * and checks the messages and the data afterwards. Each attempt first names the expected messages
 * in a script, then clicks, then verifies them. The lock lives in an inner block, so the
 * statements after the block work on a free book: there the save and the add are tried again with
 * the entries left in the boxes.
 */
#include "BookWriteLock.h"
#include "MessageScript.h"
#include "TaskWindowDriver.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/DbError.h"
#include "shell/FailureMessage.h"

#include <QPushButton>
#include <QTest>

using namespace TaskWindowDriver;

// The department and add-user windows tell a busy book as busy, not as a
// refusal of the entries, and keep what was typed for a second try.
namespace {

const DbError Busy(5, QStringLiteral("database is locked"), 5);

void ExpectBusy(MessageScript &script)
{
    // FailureText builds the expected text from Busy, so it follows the program's wording instead
    // of repeating it here.
    script.expect(FailureText(Busy), QStringLiteral("非法操作"), MessageIcon::Error);
}

// Rowid order gives the names in the order they were added, so a new one is expected last.
QStringList Departments(TestDatabase &db)
{
    QStringList names;
    for (const QVariantList &row : db.rows(QStringLiteral("SELECT 部门名称 FROM 部门管理 ORDER BY rowid")))
        names << row.at(0).toString();
    return names;
}

} // namespace

class TestAdminBusyBook : public QObject {
    Q_OBJECT
private slots:
    void departmentSaveAndDelete()
    {
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('一'), ('二')"));
        QWidget *window = OpenTask(QStringLiteral("mnuDeptManage"), QStringLiteral("FrmDeptManage"));
        QVERIFY(window);
        MessageScript script;
        Click(window, QStringLiteral("CmdAdd"));
        Enter(window, QStringLiteral("TxtDeptName"), QStringLiteral("新部门"));
        {
            BookWriteLock other(db.book());
            ExpectBusy(script);
            Click(window, QStringLiteral("CmdSave"));
            VERIFY_MESSAGES(script);
            QVERIFY(ButtonOf(window, QStringLiteral("CmdSave"))->isVisible());
            QCOMPARE(TextOf(window, QStringLiteral("TxtDeptName")), QStringLiteral("新部门"));
        }
        // The refused save must leave no trace: still 一 and 二, without 新部门.
        QCOMPARE(Departments(db), (QStringList{"一", "二"}));
        script.expect(QStringLiteral("数据已保存"), QStringLiteral("保存成功"));
        Click(window, QStringLiteral("CmdSave"));
        VERIFY_MESSAGES(script);
        QCOMPARE(Departments(db), (QStringList{"一", "二", "新部门"}));

        // The text is taken before the delete, since the test does not fix which department the
        // window shows after saving.
        const QString shown = TextOf(window, QStringLiteral("TxtDeptName"));
        {
            BookWriteLock other(db.book());
            // Two messages in order: the deletion is confirmed with Yes, and only then does the
            // locked book stop it.
            script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除部门"), MessageAnswer::Yes);
            ExpectBusy(script);
            Click(window, QStringLiteral("CmdDelete"));
            VERIFY_MESSAGES(script);
            QCOMPARE(TextOf(window, QStringLiteral("TxtDeptName")), shown);
        }
        QCOMPARE(Departments(db).size(), 3);
    }

    void addUser()
    {
        TestDatabase db;
        QWidget *window = OpenTask(QStringLiteral("mnuAdduser"), QStringLiteral("FrmAddUsers"));
        QVERIFY(window);
        MessageScript script;
        Enter(window, QStringLiteral("TxtUserName"), QStringLiteral("Bob"));
        Enter(window, QStringLiteral("TxtPassWord"), QStringLiteral("pw"));
        Enter(window, QStringLiteral("TxtOkPwd"), QStringLiteral("pw"));
        {
            BookWriteLock other(db.book());
            ExpectBusy(script);
            Click(window, QStringLiteral("CmdOK"));
            VERIFY_MESSAGES(script);
            QVERIFY(TaskLoaded(QStringLiteral("FrmAddUsers")));
            QCOMPARE(TextOf(window, QStringLiteral("TxtUserName")), QStringLiteral("Bob"));
        }
        // Counting Bob before and after the second click, 0 then 1, shows that the failed try
        // stored nothing and that he was not added twice.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 管理用户 WHERE 用户名称 = 'Bob'")).toInt(), 0);
        script.expect(QStringLiteral("用户添加成功"), QStringLiteral("添加成功"));
        Click(window, QStringLiteral("CmdOK"));
        VERIFY_MESSAGES(script);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 管理用户 WHERE 用户名称 = 'Bob'")).toInt(), 1);
    }
};

KELVANE_TEST(TestAdminBusyBook)
#include "tst_AdminBusyBook.moc"
