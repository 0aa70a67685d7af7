/*
 * Checks when opening a table again costs a count(*). The test opens and closes a recordset once
 * so that a count is known, lets Make alter the book or its connection, then opens the same
 * recordset under a trace and looks for a count among the statements. The rows are compared in
 * every case, so a skipped count cannot hide a stale one.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/Engine.h"
#include "platform/Recordset.h"
#include "platform/Statement.h"
#include "shell/ModMain.h"

#include <QTest>

namespace {

const QString Departments = QStringLiteral("部门管理");

enum class Change { None, AddedHere, ChangedHere, DeletedHere, AddedAtAnotherDesk, DeletedAtAnotherDesk, Reconnected };

void Write(Connection &connection, const QString &sql)
{
    Statement statement(connection, sql);
    statement.execute();
}

// Runs while the recordset is closed and before the trace is set, so its own statements are not
// among those searched.
void Make(Change change, TestDatabase &db)
{
    // Opened only for the two cases at another desk. It is a connection of its own, so the change
    // does not pass through ModMain::DBConn().
    Connection otherDesk;
    switch (change) {
    case Change::None:
        break;
    case Change::AddedHere:
        Write(ModMain::DBConn(), QStringLiteral("INSERT INTO 部门管理 VALUES ('销售部')"));
        break;
    case Change::ChangedHere:
        Write(ModMain::DBConn(), QStringLiteral("UPDATE 部门管理 SET 部门名称 = '总务部' WHERE 部门名称 = '财务部'"));
        break;
    case Change::DeletedHere:
        Write(ModMain::DBConn(), QStringLiteral("DELETE FROM 部门管理 WHERE 部门名称 = '财务部'"));
        break;
    case Change::AddedAtAnotherDesk:
        otherDesk.open(db.book());
        Write(otherDesk, QStringLiteral("INSERT INTO 部门管理 VALUES ('销售部')"));
        break;
    case Change::DeletedAtAnotherDesk:
        otherDesk.open(db.book());
        Write(otherDesk, QStringLiteral("DELETE FROM 部门管理 WHERE 部门名称 = '财务部'"));
        break;
    // The rows stay the same, yet a count is expected: one made before the connection closed is
    // not relied on after it.
    case Change::Reconnected:
        ModMain::DBConn().close();
        ModMain::DBConn().open(db.book());
        break;
    }
}

// Starts from the first row wherever the recordset stood, and leaves it past the last.
QStringList Walk(Recordset &rs)
{
    QStringList seen;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        seen << rs.field(0).toString();
    return seen;
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestTableReopen : public QObject {
    Q_OBJECT
private slots:
    // A window that opens its table at every showing counts it only when
    // its rows may have changed since the last count; what it shows is the
    // table as it is either way.
    void countedAgainOnlyAfterAChange_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("counted");
        QTest::addColumn<QStringList>("shown");
        const QStringList both{QStringLiteral("财务部"), QStringLiteral("人事部")};
        QTest::newRow("nothing changed") << Change::None << false << both;
        QTest::newRow("a row added here") << Change::AddedHere << true << both + QStringList{QStringLiteral("销售部")};
        // The renamed row keeps its place, so 总务部 comes first as 财务部 did.
        QTest::newRow("a row changed here") << Change::ChangedHere << true
                                            << QStringList{QStringLiteral("总务部"), QStringLiteral("人事部")};
        QTest::newRow("a row deleted here") << Change::DeletedHere << true << QStringList{QStringLiteral("人事部")};
        QTest::newRow("a row added at another desk")
            << Change::AddedAtAnotherDesk << true << both + QStringList{QStringLiteral("销售部")};
        QTest::newRow("a row deleted at another desk")
            << Change::DeletedAtAnotherDesk << true << QStringList{QStringLiteral("人事部")};
        QTest::newRow("the book reconnected") << Change::Reconnected << true << both;
    }

    void countedAgainOnlyAfterAChange()
    {
        QFETCH(Change, change);
        QFETCH(bool, counted);
        QFETCH(QStringList, shown);
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('财务部'), ('人事部')"));
        Recordset rs;
        rs.openTable(Departments, ModMain::DBConn(), LockKind::Optimistic);
        Walk(rs);
        rs.close();

        Make(change, db);
        QStringList statements;
        ModMain::DBConn().engine().setTrace([&](const QString &sql) { statements << sql; });
        rs.openTable(Departments, ModMain::DBConn(), LockKind::Optimistic);
        // Taken off straight after the open, so that only its statements are searched and not
        // those of recordCount or Walk.
        ModMain::DBConn().engine().setTrace({});
        // No count among the statements must go with counted being false, and at least one with
        // true.
        QCOMPARE(statements.filter(QStringLiteral("count(*)")).isEmpty(), !counted);
        QCOMPARE(rs.recordCount(), int(shown.size()));
        QCOMPARE(Walk(rs), shown);
    }
};

KELVANE_TEST(TestTableReopen)
#include "tst_TableReopen.moc"
