/*
 * Saves in the employee window while a second program's write lock is held on the book, then saves
 * again once the lock is gone. The first attempt must report the engine's busy error, leave the
 * window open and editing with the typed values, and leave the stored rows as they were. The
 * second must store those same values without any retyping.
 */
#include "BookWriteLock.h"
#include "MessageScript.h"
#include "RecordWindow.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/DbError.h"
#include "shell/FailureMessage.h"

using namespace RecordWindow;

// The employee window, which closes after an engine failure, keeps the
// operator's entries when the book is only busy.
class TestFrmRecordBusyBook : public QObject {
    Q_OBJECT
private slots:
    void saveWhileAnotherProgramWrites_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("an addition") << true;
        QTest::newRow("a change") << false;
    }
    void saveWhileAnotherProgramWrites()
    {
        QFETCH(bool, adding);
        TestDatabase db;
        AddEmployees(db, 2);
        MessageScript script;
        Open();
        Click(adding ? "CmdAdd" : "CmdEdit");
        if (adding)
            EnterRequired(QStringLiteral("E9"));
        Type("TxtTel", QStringLiteral("66668888"));
        // Read before the lock is taken, as the reference for the rows after the refused save.
        const QList<QVariantList> before = Employees(db);
        {
            BookWriteLock other(db.book());
            // 5 is SQLite's result code for a busy database.
            script.expect(FailureText(DbError(5, QStringLiteral("database is locked"), 5)), QStringLiteral("非法操作"),
                          MessageIcon::Error);
            Click("CmdSave");
            VERIFY_MESSAGES(script);
            QVERIFY(Window());
            QVERIFY(Editing());
            QCOMPARE(Shown("TxtTel"), QStringLiteral("66668888"));
            QCOMPARE(Shown("TxtCode"), adding ? QStringLiteral("E9") : QStringLiteral("E1"));
        }
        QCOMPARE(Employees(db), before);

        // The lock's scope has ended, so the same click now goes through.
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        // Two rows were there at the start: an addition makes 3, a change leaves 2.
        QCOMPARE(EmployeeCount(db), adding ? 3 : 2);
        const QString code = adding ? QStringLiteral("E9") : QStringLiteral("E1");
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 员工档案 WHERE 员工编号 = ? AND 电话号码 = '66668888'"),
                           {code})
                     .toInt(),
                 1);
    }
};

KELVANE_TEST(TestFrmRecordBusyBook)
#include "tst_FrmRecordBusyBook.moc"
