#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/Recordset.h"
#include "shell/ModMain.h"

#include <QTest>

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    // A query that picks among indexes leaves its table analysed once the
    // connection closes, so the next session plans with statistics. A server
    // keeps its statistics itself (autovacuum), so this is the file engine's.
    void closingGathersPlannerStatistics()
    {
        SKIP_ON_SERVER();
        TestDatabase db;
        db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1199) "
                                  "INSERT INTO 考勤信息 (员工编号, 员工姓名, 年度, 月份) "
                                  "SELECT printf('E%04d', i / 12), printf('名%04d', i / 12), '2025', i % 12 + 1 FROM n"));
        const QString statistics = QStringLiteral("SELECT count(*) FROM sqlite_stat1 WHERE tbl = '考勤信息'");
        QVERIFY(db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'sqlite_stat1'")).isEmpty());
        {
            Recordset query;
            query.open(RecordSource::Query(QStringLiteral("考勤信息"), {}, QStringLiteral("员工编号=? AND 员工姓名=? AND 月份=?"),
                                           {QStringLiteral("E0042"), QStringLiteral("名0042"), QStringLiteral("6")}),
                       ModMain::DBConn(), LockKind::ReadOnly);
            QCOMPARE(query.recordCount(), 1);
        }
        ModMain::DBConn().close();
        ModMain::DBConn().open(db.book());
        QVERIFY(db.scalar(statistics).toInt() > 0);
    }
};

KELVANE_TEST(TestConnection)
#include "tst_Connection.moc"
