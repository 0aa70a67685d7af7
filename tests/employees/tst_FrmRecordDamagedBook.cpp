/*
 * Overwrites the start of the employee table's first page in the book file, then opens the window
 * and expects the failure message for a damaged database. The connection is closed around the
 * write and reopened afterwards, so the engine meets the damage while reading for the window.
 */
#include "MessageScript.h"
#include "RecordWindow.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/DbError.h"
#include "shell/FailureMessage.h"

#include <QFile>

using namespace RecordWindow;

// Damage the engine meets while a window works is told as damage.
class TestFrmRecordDamagedBook : public QObject {
    Q_OBJECT
private slots:
    void damagedTableToldAsDamage()
    {
        TestDatabase db;
        SKIP_ON_SERVER(); // the damage is written into the book file's pages
        AddEmployees(db, 3);
        // The root page is where SQLite starts reading a table, so no query on its rows can avoid
        // it.
        const qint64 page = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '员工档案'")).toLongLong();
        const qint64 pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        ModMain::DBConn().close();
        {
            QFile file(db.databasePath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            // SQLite numbers pages from 1: with 4096-byte pages, page 3 starts at byte 8192.
            QVERIFY(file.seek((page - 1) * pageSize));
            file.write(QByteArray(16, '\x5a')); // no page type the engine knows
        }
        ModMain::DBConn().open(db.databasePath());

        MessageScript script;
        script.expect(FailureText(DbError(11, QStringLiteral("database disk image is malformed"), 11)),
                      QStringLiteral("非法操作"), MessageIcon::Error);
        Open();
        VERIFY_MESSAGES(script);
        // Checks the wording itself, with an empty engine text, so the phrase must come from the
        // code 11.
        QVERIFY(FailureText(DbError(11, QString(), 11)).contains(QStringLiteral("数据库文件已损坏")));
        QVERIFY(!db.programEnded());
    }
};

KELVANE_TEST(TestFrmRecordDamagedBook)
#include "tst_FrmRecordDamagedBook.moc"
