/*
 * Covers how a book without the change log table gets it, at the program's start, by the tool's
 * upgrade command or through a copy onto a server, and how the check judges such books.
 * MakeEarlierBook turns the fixture's current book into an earlier one by dropping the table, then
 * closes the connection so that the program or the tool opens the book afresh. The expected
 * columns come from the schema itself through DeclaredLogColumns. Most of the tests run on a book
 * file or a server book alike, as AdminBookOptions picks the matching arguments.
 */
#include "AdminServerFixture.h"
#include "ChangeLogRows.h"
#include "MessageScript.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/Recordset.h"
#include "book/BookCheck.h"
#include "shell/ModMain.h"
#include "book/Schema.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Told = QStringLiteral("账套已加上表“修改记录”，其余未作任何改动。从现在起，每次添加、修改和删除都记入其中，"
                                    "管理员可在“系统设置”菜单的“修改记录”中查看。");
const QString Log = QStringLiteral("修改记录");

// A book of the version before the change log, with its administrator and a
// department in it.
void MakeEarlierBook(TestDatabase &db)
{
    db.addUser(QStringLiteral("Administrator"), QStringLiteral("pw"), QStringLiteral("Administrators"));
    db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('销售部')"));
    db.execute(QStringLiteral("DROP TABLE 修改记录"));
    // The book must be closed here: the next to open it is the program's start or the tool, and
    // either has to meet it without the table.
    ModMain::DBConn().close();
}

QStringList AdminBookOptions(const TestDatabase &db)
{
    return db.book().onServer() ? QStringList{QStringLiteral("--server"), db.book().server}
                                : QStringList{QStringLiteral("--database"), db.databasePath()};
}

QStringList DeclaredLogColumns()
{
    // Read from the schema rather than written out, so a column added there needs no change here.
    // It relies on BookTable knowing the change log.
    QStringList names;
    for (const ColumnSpec &column : BookTable(Log)->columns)
        names << column.name;
    return names;
}

} // namespace

// A book made before the change log gains it, and nothing else: at the
// program's first start, or by kelvane-admin upgrade.
class TestChangeLogUpgrade : public QObject {
    Q_OBJECT
private slots:
    void firstStartAddsItAndTellsOnce()
    {
        TestDatabase db;
        MakeEarlierBook(db);
        {
            // The block ends this script before the second start, which gets one of its own that
            // expects no message.
            MessageScript script;
            script.expect(Told, QStringLiteral("Kelvane"), MessageIcon::Information);
            QVERIFY(ModMain::Main());
            VERIFY_MESSAGES(script);
        }
        QCOMPARE(ModMain::DBConn().columnNames(Log), DeclaredLogColumns());
        QCOMPARE(db.rows(QStringLiteral("SELECT 部门名称 FROM 部门管理")), (QList<QVariantList>{{QStringLiteral("销售部")}}));
        // Adding the table is not itself a logged change, so the log starts empty.
        QCOMPARE(LoggedChanges(db), QStringList{});

        // Closed so that the next Main() opens the book again as a new start would.
        ModMain::DBConn().close();
        MessageScript quiet; // the next start finds it there and says nothing
        QVERIFY(ModMain::Main());
        VERIFY_MESSAGES(quiet);

        Recordset departments;
        // The actor is set before the update, because the log entry names who made the change.
        ModMain::DBConn().setActor(QStringLiteral("Administrator"));
        departments.openTable(QStringLiteral("部门管理"), ModMain::DBConn(), LockKind::Optimistic);
        departments.setField(0, QStringLiteral("市场部"));
        departments.update();
        // The entry runs from the actor and the table to the kind of change, the column, the old
        // value and the new one. The record is named by 销售部, its value before the change.
        QCOMPARE(LoggedChanges(db),
                 QStringList{QStringLiteral("Administrator|部门管理||销售部|修改|部门名称|销售部|市场部")});
    }

    void toolUpgradesOnce()
    {
        TestDatabase db;
        MakeEarlierBook(db);
        const AdminRun check = RunAdmin(QStringList{QStringLiteral("check")} << AdminBookOptions(db));
        // A missing change log is reported but is no error: the exit code stays 0, as an earlier
        // book is still a whole one.
        QCOMPARE(check.exitCode, 0);
        QVERIFY2(check.output.contains(QStringLiteral("no change log (修改记录) yet")), qPrintable(check.output));

        const AdminRun upgrade = RunAdmin(QStringList{QStringLiteral("upgrade")} << AdminBookOptions(db));
        QCOMPARE(upgrade.exitCode, 0);
        QVERIFY2(upgrade.output.contains(QStringLiteral("added the change log (修改记录)")), qPrintable(upgrade.output));
        ModMain::DBConn().open(db.book());
        QCOMPARE(ModMain::DBConn().columnNames(Log), DeclaredLogColumns());
        // The department stored before the upgrade is still there, and no other has come.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 部门管理")).toInt(), 1);
        // The connection is opened only for the look at the result and is closed again before the
        // tool's next run.
        ModMain::DBConn().close();

        const AdminRun again = RunAdmin(QStringList{QStringLiteral("upgrade")} << AdminBookOptions(db));
        // Running the upgrade twice does no harm: the second run finds the table, says so and
        // still ends with 0.
        QCOMPARE(again.exitCode, 0);
        QVERIFY2(again.output.contains(QStringLiteral("has the change log already")), qPrintable(again.output));
        const AdminRun checked = RunAdmin(QStringList{QStringLiteral("check")} << AdminBookOptions(db));
        QCOMPARE(checked.exitCode, 0);
        QVERIFY2(!checked.output.contains(QStringLiteral("no change log")), qPrintable(checked.output));
    }

    void toolUpgradesNoBrokenBook()
    {
        TestDatabase db;
        MakeEarlierBook(db);
        // MakeEarlierBook left the connection closed, so it is opened for the drop and closed
        // again before the tool runs.
        ModMain::DBConn().open(db.book());
        db.execute(QStringLiteral("DROP TABLE 员工评价"));
        ModMain::DBConn().close();
        const AdminRun upgrade = RunAdmin(QStringList{QStringLiteral("upgrade")} << AdminBookOptions(db));
        QCOMPARE(upgrade.exitCode, 1);
        QVERIFY2(upgrade.output.contains(QStringLiteral("缺少表：员工评价")), qPrintable(upgrade.output));
        ModMain::DBConn().open(db.book());
        // No columns means no table: the upgrade must find the missing 员工评价 before it adds
        // anything.
        QVERIFY(ModMain::DBConn().columnNames(Log).isEmpty());
    }

    // A file of an earlier version copied onto a server arrives with an
    // empty change log, every other row as it was.
    void serverCopyOfAnEarlierBookGainsIt()
    {
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.mdb"));
        MakeFilledBook(path);
        // Summed while the file still has all its tables; the log is taken out of both maps below.
        QMap<QString, TableSum> expected = BookSums(BookLocation::File(path));
        {
            Connection file;
            file.open(path);
            file.execute(QStringLiteral("DROP TABLE 修改记录"));
        }
        const ServerSchema schema;
        const AdminRun copy = RunAdmin({QStringLiteral("copy"), QStringLiteral("--from"), path,
                                        QStringLiteral("--to-server"), schema.conninfo()});
        QVERIFY2(copy.exitCode == 0, qPrintable(copy.output));
        QMap<QString, TableSum> copied = BookSums(schema.book());
        // take() also removes the log from the copied sums, so that what remains can be compared
        // with the expected sums, which lose it in the next step.
        QCOMPARE(copied.take(Log).rows, 0);
        expected.remove(Log);
        // The descriptions are compared instead of the maps, so a failure prints readable text.
        QCOMPARE(Describe(copied), Describe(expected));
    }

    // The start-up check lets a book be without the change log, never with
    // a broken one.
    void checkKnowsTheChangeLog_data()
    {
        QTest::addColumn<QStringList>("logColumns"); // empty: no such table
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("a book of an earlier version") << QStringList{} << QStringList{};
        QTest::newRow("a whole change log") << DeclaredLogColumns() << QStringList{};
        // Keeps the first eight declared columns. The one expected problem names 新值, the column
        // left out.
        QTest::newRow("a column missing") << DeclaredLogColumns().mid(0, 8)
                                          << QStringList{QStringLiteral("表“修改记录”缺少列：新值")};
    }
    void checkKnowsTheChangeLog()
    {
        QFETCH(QStringList, logColumns);
        QFETCH(QStringList, problems);
        // The check works on plain lists of table names and columns, so no database is needed
        // here.
        std::vector<std::pair<QString, QStringList>> tables;
        for (const TableSpec &table : BookTables()) {
            QStringList columns;
            for (const ColumnSpec &column : table.columns)
                columns << column.name;
            // Every other table is complete, so any problem reported can only come from the log:
            // left out when logColumns is empty, otherwise with just the columns of the row.
            if (table.name != Log)
                tables.emplace_back(table.name, columns);
            else if (!logColumns.isEmpty())
                tables.emplace_back(table.name, logColumns);
        }
        QCOMPARE(TableProblems(tables), problems);
    }
};

KELVANE_TEST(TestChangeLogUpgrade)
#include "tst_ChangeLogUpgrade.moc"
