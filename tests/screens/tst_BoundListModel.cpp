#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "screens/BoundListModel.h"
#include "shell/ModMain.h"

#include <QTest>

class TestBoundListModel : public QObject {
    Q_OBJECT
private slots:
    // A window with a bound list may stay open all day while other desks
    // write: the list must not keep the book's log from being checkpointed.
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
        const QVariantList checkpoint = db.rows(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).first();
        QCOMPARE(checkpoint.first().toInt(), 0); // not blocked by a reader

        QCOMPARE(list.data(list.index(0)).toString(), QStringLiteral("人事部"));
        list.bind(ModMain::DBConn(), QStringLiteral("部门管理"), QStringLiteral("部门名称"));
        QCOMPARE(list.rowCount(), 3);
    }
};

KELVANE_TEST(TestBoundListModel)
#include "tst_BoundListModel.moc"
