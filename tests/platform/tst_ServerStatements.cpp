#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Statement.h"
#include "shell/ModMain.h"

#include <QTest>

namespace {

// How many statements of exactly this text the book's connection holds
// prepared on the server.
qint64 PreparedAs(const QString &serverText)
{
    Statement prepared(ModMain::DBConn(), QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement = ?"));
    prepared.bind(1, serverText);
    prepared.step();
    return prepared.int64(0);
}

} // namespace

// A statement on a server book is prepared at its first run, in the same
// round trip, and stays prepared for the next runs.
class TestServerStatements : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!TestDatabase::onServer())
            QSKIP("a server's prepared statements");
    }

    void preparedOnceAtItsFirstRun()
    {
        TestDatabase db;
        const QString text = QStringLiteral("SELECT 6 * 7 AS answer");
        Statement answer(ModMain::DBConn(), text);
        QCOMPARE(PreparedAs(text), 0);
        for (int run = 0; run < 3; ++run) {
            QVERIFY(answer.step());
            QCOMPARE(answer.int64(0), 42);
            answer.reset();
            QCOMPARE(PreparedAs(text), 1);
        }
    }

    void refusedAtItsFirstRun()
    {
        TestDatabase db;
        Statement missing(ModMain::DBConn(), QStringLiteral("SELECT 员工编号 FROM 没有的表"));
        try {
            missing.step();
            QFAIL("a statement over a missing table ran");
        } catch (const DbError &error) {
            QVERIFY2(error.text().contains(QStringLiteral("没有的表")), qPrintable(error.text()));
        }
        // The connection is as before: the next statement runs.
        QCOMPARE(PreparedAs(QStringLiteral("SELECT 员工编号 FROM 没有的表")), 0);
        Statement next(ModMain::DBConn(), QStringLiteral("SELECT count(*) FROM 部门管理"));
        QVERIFY(next.step());
    }

    void failedFirstRunStaysPrepared()
    {
        TestDatabase db;
        const QString text = QStringLiteral("SELECT 100 / ?");
        Statement division(ModMain::DBConn(), text);
        division.bind(1, 0);
        QVERIFY_THROWS_EXCEPTION(DbError, division.step());
        division.reset();
        division.bind(1, 4);
        QVERIFY(division.step());
        QCOMPARE(division.int64(0), 25);
        QCOMPARE(PreparedAs(QStringLiteral("SELECT 100 / $1")), 1);
    }
};

KELVANE_TEST(TestServerStatements)
#include "tst_ServerStatements.moc"
