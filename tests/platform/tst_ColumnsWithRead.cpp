#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Statement.h"
#include "shell/ModMain.h"

#include <QTest>

namespace {

qint64 CountOf(const Connection &connection, const QString &table)
{
    Statement count(connection, QStringLiteral("SELECT count(*) FROM %1").arg(table));
    count.step();
    return count.int64(0);
}

// A reader of the book whose first picture is begun with the column list
// of `table` asked to come along with its next read.
void BeginWithColumnsOf(Connection &reader, const QString &table)
{
    reader.openReadOnlyBeside(ModMain::DBConn());
    reader.readColumnsWithNextRead(table);
    reader.beginPicture();
}

} // namespace

// A reader may have a table's column list brought along with its next read
// (a server sends both in one round trip); what it is then told of any
// table's columns is what the book holds.
class TestColumnsWithRead : public QObject {
    Q_OBJECT
private slots:
    void columnsOfTheTableAsked_data()
    {
        QTest::addColumn<QString>("readWith");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("the table read along") << QStringLiteral("部门管理") << QStringLiteral("部门管理")
                                              << QStringList{QStringLiteral("部门名称")};
        QTest::newRow("another table") << QStringLiteral("部门管理") << QStringLiteral("员工职务")
                                       << QStringList{QStringLiteral("员工职务")};
        QTest::newRow("no such table") << QStringLiteral("部门管理") << QStringLiteral("没有的表") << QStringList{};
        QTest::newRow("read along for no such table")
            << QStringLiteral("没有的表") << QStringLiteral("部门管理") << QStringList{QStringLiteral("部门名称")};
    }

    void columnsOfTheTableAsked()
    {
        QFETCH(QString, readWith);
        QFETCH(QString, asked);
        QFETCH(QStringList, columns);
        TestDatabase db;
        Connection reader;
        BeginWithColumnsOf(reader, readWith);
        QCOMPARE(CountOf(reader, QStringLiteral("部门管理")), 0);
        QCOMPARE(reader.columnNames(asked), columns);
        QCOMPARE(reader.columnNames(asked), columns); // asked again, the book is read
        reader.endPicture();
    }

    // Brought along in one picture and not taken there, the list is not
    // told in the next: another desk may have changed the table meanwhile.
    void listOfAnEndedPictureNotTold()
    {
        TestDatabase db;
        Connection reader;
        BeginWithColumnsOf(reader, QStringLiteral("部门管理"));
        CountOf(reader, QStringLiteral("部门管理"));
        reader.endPicture();
        db.execute(QStringLiteral("ALTER TABLE 部门管理 ADD COLUMN 备注 TEXT"));
        reader.beginPicture();
        QCOMPARE(reader.columnNames(QStringLiteral("部门管理")),
                 (QStringList{QStringLiteral("部门名称"), QStringLiteral("备注")}));
        reader.endPicture();
    }

    // A reader closed and handed out again for the next one (as the server
    // keeps them) tells the columns the table has then.
    void listOfAReaderUsedAgain()
    {
        TestDatabase db;
        {
            Connection first;
            BeginWithColumnsOf(first, QStringLiteral("部门管理"));
            CountOf(first, QStringLiteral("部门管理"));
            QCOMPARE(first.columnNames(QStringLiteral("部门管理")), QStringList{QStringLiteral("部门名称")});
        }
        db.execute(QStringLiteral("ALTER TABLE 部门管理 ADD COLUMN 备注 TEXT"));
        Connection reader;
        BeginWithColumnsOf(reader, QStringLiteral("部门管理"));
        QCOMPARE(CountOf(reader, QStringLiteral("部门管理")), 0);
        QCOMPARE(reader.columnNames(QStringLiteral("部门管理")),
                 (QStringList{QStringLiteral("部门名称"), QStringLiteral("备注")}));
        QCOMPARE(reader.columnNames(QStringLiteral("员工职务")), QStringList{QStringLiteral("员工职务")});
        reader.endPicture();
    }

    // A count over a table that is not there fails in the engine's words;
    // the reader goes on and tells no columns of that table.
    void readerGoesOnAfterAFailedRead()
    {
        TestDatabase db;
        Connection reader;
        BeginWithColumnsOf(reader, QStringLiteral("没有的表"));
        try {
            CountOf(reader, QStringLiteral("没有的表"));
            QFAIL("a count over a missing table ran");
        } catch (const DbError &error) {
            QVERIFY2(error.text().contains(QStringLiteral("没有的表")), qPrintable(error.text()));
        }
        reader.endPicture();
        reader.beginPicture();
        QCOMPARE(CountOf(reader, QStringLiteral("员工职务")), 0);
        QCOMPARE(reader.columnNames(QStringLiteral("没有的表")), QStringList{});
        QCOMPARE(reader.columnNames(QStringLiteral("员工职务")), QStringList{QStringLiteral("员工职务")});
        reader.endPicture();
    }
};

KELVANE_TEST(TestColumnsWithRead)
#include "tst_ColumnsWithRead.moc"
