#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/SqlIdentifier.h"
#include "platform/Statement.h"
#include "screens/BoundListModel.h"
#include "shell/ModMain.h"

#include <QTest>

namespace {

// Whether nothing another connection holds keeps the book from letting go of
// what the other desks wrote: a file book's log can be checkpointed to its
// start; on a server no other connection still holds the table in an open
// transaction (whose snapshot would keep the dead rows from being vacuumed).
bool NotHeldByAReader(TestDatabase &db, const QString &table)
{
    if (TestDatabase::onServer())
        return db.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE relation = to_regclass(?) "
                                        "AND pid <> pg_backend_pid()"),
                         {Quote(table)})
                   .toInt()
            == 0;
    return db.rows(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).first().first().toInt() == 0;
}

} // namespace

class TestBoundListModel : public QObject {
    Q_OBJECT
private slots:
    // A window with a bound list may stay open all day while other desks
    // write: the list must not keep the book's log from being checkpointed
    // (on a server: must not hold a snapshot).
    void boundListLetsCheckpointsPass()
    {
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('人事部'), ('财务部')"));
        BoundListModel list;
        list.bind(ModMain::DBConn(), QStringLiteral("部门管理"), QStringLiteral("部门名称"));
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.data(list.index(1)).toString(), QStringLiteral("财务部"));

        Connection otherDesk;
        otherDesk.open(db.book());
        otherDesk.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('后勤部')"));
        QVERIFY(NotHeldByAReader(db, QStringLiteral("部门管理")));

        QCOMPARE(list.data(list.index(0)).toString(), QStringLiteral("人事部"));
        list.bind(ModMain::DBConn(), QStringLiteral("部门管理"), QStringLiteral("部门名称"));
        QCOMPARE(list.rowCount(), 3);
    }

    // Another desk's commit shows at the very next bind, however soon after
    // the commit it comes.
    void bindShowsEachCommitOfAnotherDesk()
    {
        TestDatabase db;
        BoundListModel list;
        list.bind(ModMain::DBConn(), QStringLiteral("部门管理"), QStringLiteral("部门名称"));
        Connection otherDesk;
        otherDesk.open(db.book());
        for (int added = 1; added <= 30; ++added) {
            Statement insert(otherDesk, QStringLiteral("INSERT INTO 部门管理 VALUES (?)"));
            insert.bind(1, QStringLiteral("部门%1").arg(added));
            insert.execute();
            list.bind(ModMain::DBConn(), QStringLiteral("部门管理"), QStringLiteral("部门名称"));
            QCOMPARE(list.rowCount(), added);
        }
        QCOMPARE(list.reads(), 31);
    }
};

KELVANE_TEST(TestBoundListModel)
#include "tst_BoundListModel.moc"
