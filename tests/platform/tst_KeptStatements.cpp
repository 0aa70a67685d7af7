#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Statement.h"
#include "shell/ModMain.h"

#include <QTest>
#include <memory>

namespace {

const QString NothingBound = QStringLiteral("SELECT ? IS NULL");

// A reader beside the program's connection, opened and closed again as the
// grids open theirs: what it prepared may serve the next reader.
std::unique_ptr<Connection> Reader()
{
    auto reader = std::make_unique<Connection>();
    reader->openReadOnlyBeside(ModMain::DBConn());
    return reader;
}

qint64 Counted(const Connection &connection, const QString &sql, const QVariantList &values = {})
{
    Statement count(connection, sql);
    count.bindAll(values);
    count.step();
    return count.int64(0);
}

} // namespace

// A statement of the same text as one used before, on the same connection
// or on a reader opened again, behaves as a newly prepared one: no value
// left bound, no read left open, the table as it is now.
class TestKeptStatements : public QObject {
    Q_OBJECT
private slots:
    // A server takes no statement with a value left out.
    void startsWithNoValuesBound()
    {
        TestDatabase db;
        SKIP_ON_SERVER();
        auto reader = Reader();
        QCOMPARE(Counted(*reader, NothingBound, {QStringLiteral("行政部")}), 0);

        QCOMPARE(Counted(*reader, NothingBound), 1);
        QCOMPARE(Counted(*reader, NothingBound, {QStringLiteral("行政部")}), 0);
        reader = Reader();
        QCOMPARE(Counted(*reader, NothingBound), 1);
    }

    // A read left halfway holds no picture: the next statement, and the
    // next reader, see what another desk committed since.
    void readLeftHalfwaySeesLaterCommits()
    {
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('行政部')"));
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('人事部')"));
        const QString all = QStringLiteral("SELECT 部门名称 FROM 部门管理 ORDER BY rowid");
        auto reader = Reader();
        {
            Statement halfway(*reader, all);
            QVERIFY(halfway.step());
        }
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('财务部')"));
        QTRY_COMPARE(Counted(*reader, QStringLiteral("SELECT count(*) FROM 部门管理")), 3);
        {
            Statement halfway(*reader, all);
            QVERIFY(halfway.step());
        }
        reader = Reader();
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('技术部')"));
        Statement read(*reader, all);
        int rows = 0;
        while (read.step())
            ++rows;
        QCOMPARE(rows, 4);
    }

    // Another desk changed the table's columns, or dropped it, between two
    // readers: the same statements read the table as it is now.
    void tableChangedMeanwhileReadAsItIsNow()
    {
        TestDatabase db;
        db.execute(QStringLiteral("CREATE TABLE 临时 (甲 TEXT)"));
        db.execute(QStringLiteral("INSERT INTO 临时 VALUES ('一')"));
        const QString all = QStringLiteral("SELECT * FROM 临时");
        auto reader = Reader();
        QCOMPARE(reader->columnNames(QStringLiteral("临时")), QStringList{QStringLiteral("甲")});
        {
            Statement read(*reader, all);
            QVERIFY(read.step());
            QCOMPARE(read.columnCount(), 1);
        }
        reader = Reader();

        db.execute(QStringLiteral("ALTER TABLE 临时 ADD COLUMN 乙 TEXT"));

        QCOMPARE(reader->columnNames(QStringLiteral("临时")), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        {
            Statement read(*reader, all);
            QVERIFY(read.step());
            QCOMPARE(read.columnCount(), 2);
        }
        reader = Reader();

        db.execute(QStringLiteral("DROP TABLE 临时"));

        QVERIFY(reader->columnNames(QStringLiteral("临时")).isEmpty());
        QVERIFY_THROWS_EXCEPTION(DbError, Statement(*reader, all).step());
    }

    // A column list read inside a write that is rolled back is not the
    // table's list once another change takes the schema's next version.
    void columnsReadInARolledBackWrite()
    {
        TestDatabase db;
        Connection &book = ModMain::DBConn();
        db.execute(QStringLiteral("CREATE TABLE 临时 (甲 TEXT)"));
        QCOMPARE(book.columnNames(QStringLiteral("临时")), QStringList{QStringLiteral("甲")});
        {
            WriteTransaction write(book);
            Statement(book, QStringLiteral("ALTER TABLE 临时 ADD COLUMN 乙 TEXT")).execute();
            QCOMPARE(book.columnNames(QStringLiteral("临时")),
                     (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        }

        db.execute(QStringLiteral("ALTER TABLE 临时 ADD COLUMN 丙 TEXT"));

        QCOMPARE(book.columnNames(QStringLiteral("临时")), (QStringList{QStringLiteral("甲"), QStringLiteral("丙")}));
        QCOMPARE(Reader()->columnNames(QStringLiteral("临时")),
                 (QStringList{QStringLiteral("甲"), QStringLiteral("丙")}));
    }

    // A statement still held when its reader closes is finished with later,
    // and the reader is not handed out with it.
    void statementOutlivingItsReader()
    {
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('行政部')"));
        auto reader = Reader();
        auto held = std::make_unique<Statement>(*reader, QStringLiteral("SELECT 部门名称 FROM 部门管理"));
        QVERIFY(held->step());
        reader.reset();
        held.reset();

        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('人事部')"));
        reader = Reader();
        QCOMPARE(Counted(*reader, QStringLiteral("SELECT count(*) FROM 部门管理")), 2);
    }
};

KELVANE_TEST(TestKeptStatements)
#include "tst_KeptStatements.moc"
