#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Statement.h"
#include "shell/ModMain.h"

#include <QTest>
#include <memory>

namespace {

// The departments the statement gives, in order.
QStringList Names(Statement &read)
{
    QStringList names;
    while (read.step())
        names << read.value(0).toString();
    return names;
}

qint64 Count(const Connection &connection)
{
    Statement count(connection, QStringLiteral("SELECT count(*) FROM 部门管理"));
    count.step();
    return count.int64(0);
}

const QString Others = QStringLiteral("SELECT 部门名称 FROM 部门管理 WHERE 部门名称 <> ? ORDER BY rowid");

} // namespace

// A read may be sent along with the next read on its connection (a server
// book's one round trip for both); it is then answered as the book stood at
// that read. Elsewhere it runs when first stepped.
class TestReadsSentTogether : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        db_ = std::make_unique<TestDatabase>();
        for (const char *name : {"D1", "D2", "D3"})
            db_->execute(QStringLiteral("INSERT INTO 部门管理 VALUES (?)"), {QString::fromLatin1(name)});
        reader_ = std::make_unique<Connection>();
        reader_->openReadOnlyBeside(ModMain::DBConn());
    }
    void cleanup()
    {
        reader_.reset();
        db_.reset();
    }

    void answeredWithTheNextRead()
    {
        Statement along(*reader_, Others);
        along.bind(1, QStringLiteral("D2"));
        const bool sent = along.sendWithNextRead();
        QCOMPARE(sent, reader_->sendsReadsTogether());
        QCOMPARE(Count(*reader_), 3);
        db_->execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('D4')"));
        QCOMPARE(Names(along), sent ? (QStringList{"D1", "D3"}) : (QStringList{"D1", "D3", "D4"}));
    }

    // Stepped before any other read, it runs on its own, and goes with none.
    void steppedFirstRunsAlone()
    {
        Statement along(*reader_, Others);
        along.bind(1, QStringLiteral("D1"));
        along.sendWithNextRead();
        QCOMPARE(Names(along), (QStringList{"D2", "D3"}));
        QCOMPARE(Count(*reader_), 3);
        along.reset();
        along.bind(1, QStringLiteral("D3"));
        QCOMPARE(Names(along), (QStringList{"D1", "D2"}));
    }

    // Gone before the next read, it is not sent.
    void goneBeforeTheNextRead()
    {
        {
            Statement along(*reader_, Others);
            along.bind(1, QStringLiteral("D1"));
            along.sendWithNextRead();
        }
        QCOMPARE(Count(*reader_), 3);
    }

    // After a next read that failed, it runs on its own when stepped.
    void nextReadFailed()
    {
        Statement along(*reader_, Others);
        along.bind(1, QStringLiteral("D2"));
        along.sendWithNextRead();
        QVERIFY_THROWS_EXCEPTION(DbError, Statement(*reader_, QStringLiteral("SELECT count(*) FROM 没有的表")).step());
        QCOMPARE(Names(along), (QStringList{"D1", "D3"}));
    }

private:
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<Connection> reader_;
};

KELVANE_TEST(TestReadsSentTogether)
#include "tst_ReadsSentTogether.moc"
