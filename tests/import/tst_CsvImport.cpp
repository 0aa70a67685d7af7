/*
 * Checks the CSV import against a real book, both with files the program's own export wrote and
 * with hand-written ones. The round trip fills a table, exports it, empties it, imports the file
 * and compares the grid's rows before and after. The other tests look at the ImportReport: rows
 * rejected with their reasons, columns left alone, problems that refuse the whole file, and the
 * counts read and written. The cancelling test expects an ImportFailure instead of a report.
 */
#include "CsvFiles.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "BookImport.h"
#include "ImportFailure.h"
#include "platform/ChangeLog.h"
#include "platform/Connection.h"
#include "platform/SqlIdentifier.h"
#include "screens/GridExport.h"
#include "screens/GridSource.h"
#include "screens/TableExport.h"
#include "book/Schema.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Row `n`'s value of a column: missing values and empty texts where the
// column allows them, awkward texts, unique where it must be.
QVariant Value(const ColumnSpec &column, int n)
{
    // Rows 1, 6, 11 and so on hold a null where the column allows one.
    if (!column.required && n % 5 == 1)
        return QVariant();
    switch (column.kind) {
    case ColumnKind::Number:
        // Dividing by three gives mostly endless fractions, such as -32.91666 for row 1, so digits
        // lost on the way through text would show.
        return (n * 1.25 - 100.0) / 3.0;
    case ColumnKind::Date:
        // Steps of 397 days give differing years, months and days: row 1 is 1891-02-02.
        return QDate(1890, 1, 1).addDays(n * 397).toString(Qt::ISODate);
    case ColumnKind::DateTime:
        // Row 1 gives 2025-01-02 01:30:05. The hour is padded to two digits and wraps after 23.
        return QDate(2025, 1, 1).addDays(n).toString(Qt::ISODate) + QStringLiteral(" %1:30:05").arg(n % 24, 2, 10, QLatin1Char('0'));
    case ColumnKind::LongText:
        // Holds what CSV has to quote (line break, quotation marks, comma) and characters that
        // take two UTF-16 units.
        return QStringLiteral("第一行 %1\r\n第二行：\"引号\",逗号 😀 𠮷").arg(n);
    case ColumnKind::Text:
        break;
    }
    // Rows 2, 7, 12 and so on hold an empty text, as distinct from the null of the rows before
    // them.
    if (!column.required && n % 5 == 2)
        return QString();
    // The row number keeps texts different from row to row, so key columns do not collide.
    return QStringLiteral("%1%2").arg(column.name).arg(n);
}

// Inserts rows numbered from 1, with names, marks and values all taken in the order of the table's
// columns.
void Fill(TestDatabase &db, const TableSpec &table, int rows)
{
    QStringList names;
    QStringList marks;
    for (const ColumnSpec &column : table.columns) {
        names << Quote(column.name);
        marks << QStringLiteral("?");
    }
    for (int n = 1; n <= rows; ++n) {
        QVariantList values;
        for (const ColumnSpec &column : table.columns)
            values << Value(column, n);
        db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Quote(table.name), names.join(u','), marks.join(u',')),
                   values);
    }
}

// The rows a grid of the whole table shows.
std::vector<QStringList> Shown(const Connection &book, const QString &table)
{
    // The refresh has to come first, as the row count and the rows are read from what it loads.
    const std::unique_ptr<GridSource> source = GridSource::Table(book, table);
    source->refresh();
    return source->readRows(0, source->rowCount());
}

// Writes the grid's rows as CSV and returns the outcome's reason, which the round trip expects to
// be empty on success.
QString Export(const Connection &book, const QString &table, const QString &path)
{
    const std::unique_ptr<GridSource> source = GridSource::Table(book, table);
    source->refresh();
    const ExportOutcome outcome = ExportToFile(*GridExport::TableOf(*source), ExportFormat::Csv, path, {});
    return outcome.reason;
}

} // namespace

// kelvane-admin import --from FILE.csv --table TABLE: the rows of the
// program's own export added to a book, checked by its rules.
class TestCsvImport : public QObject {
    Q_OBJECT
private slots:
    void anExportedGridImportsBackToTheSameRows_data()
    {
        QTest::addColumn<QString>("table");
        for (const TableSpec &table : BookTables())
            if (!IsChangeLogTable(table.name)) // written by the program alone
                QTest::newRow(qPrintable(table.name)) << table.name;
    }
    void anExportedGridImportsBackToTheSameRows()
    {
        QFETCH(QString, table);
        TestDatabase db;
        // Clears rows the test database may bring with it, so that exactly the 40 filled rows are
        // exported and counted.
        db.execute(QStringLiteral("DELETE FROM %1").arg(Quote(table)));
        Fill(db, *BookTable(table), 40);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("export.csv"));
        Connection book;
        book.open(db.book());
        QCOMPARE(Export(book, table, path), QString());
        const std::vector<QStringList> before = Shown(book, table);
        // Emptied again after the export, so the rows compared at the end can have come from the
        // file alone.
        db.execute(QStringLiteral("DELETE FROM %1").arg(Quote(table)));

        const ImportReport report = ImportCsv(path, table, book, {});

        QVERIFY(report.problems.isEmpty());
        QVERIFY(report.rejected.empty());
        QVERIFY(report.written);
        QCOMPARE(report.counts.size(), std::size_t(1));
        QCOMPARE(report.counts[0].read, 40);
        QCOMPARE(report.counts[0].written, 40);
        // Both sides are texts as the grid shows them, in the grid's order, so order counts as
        // well as content.
        QCOMPARE(Shown(book, table), before);
    }

    void rowsTheBookCannotTakeAreReported_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::newRow("nothing written") << false;
        QTest::newRow("--skip-bad-rows writes the rest") << true;
    }
    void rowsTheBookCannotTakeAreReported()
    {
        QFETCH(bool, skip);
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 员工档案 (员工编号, 性别, 婚姻状况, 所在部门, 职称) VALUES ('E1', '男', '未婚', '人事部', '经理')"));
        QTemporaryDir dir;
        const QString path = WriteCsv(dir, "\xEF\xBB\xBF员工编号,员工姓名,性别,婚姻状况,所在部门,职称,出生日期,备用\r\n"
                                           "E1,甲,男,未婚,人事部,经理,,x\r\n"
                                           "E2,乙,女,已婚,财务部,会计,1990-02-30,x\r\n"
                                           "E3,丙,,已婚,财务部,会计,,x\r\n"
                                           "E4,丁,男,已婚,财务部,会计,1880-05-01,x\r\n"
                                           "E4,戊,男,已婚,财务部,会计,,x\r\n"
                                           "E5,己,男,已婚\r\n");
        Connection book;
        book.open(db.book());

        const ImportReport report = ImportCsv(path, QStringLiteral("员工档案"), book, ImportOptions{skip, {}});

        QVERIFY(report.problems.isEmpty());
        // An unknown column is reported and passed over; it neither refuses the file nor rejects a
        // row.
        QCOMPARE(report.leftAlone, QStringList{QStringLiteral("columns 备用 (员工档案 has none of that name)")});
        QStringList rejected;
        for (const ImportReport::Rejected &row : report.rejected)
            rejected << row.table + u' ' + row.key + QStringLiteral(": ") + row.reason;
        QCOMPARE(rejected, (QStringList{
                               QStringLiteral("员工档案 第 2 行（员工编号 E1）: 账套中已有“员工编号”为“E1”的行"),
                               QStringLiteral("员工档案 第 3 行（员工编号 E2）: “出生日期”的“1990-02-30”不是日期（yyyy-MM-dd）"),
                               QStringLiteral("员工档案 第 4 行（员工编号 E3）: 必填的“性别”是空的"),
                               QStringLiteral("员工档案 第 6 行（员工编号 E4）: “员工编号”为“E4”，与第 5 行重复"),
                               QStringLiteral("员工档案 第 7 行（员工编号 E5）: 有 4 个字段，列名行有 8 个"),
                           }));
        // Without the skip option, one bad row is enough to keep the good one out as well.
        QCOMPARE(report.written, skip);
        QCOMPARE(report.counts[0].read, 6);
        QCOMPARE(report.counts[0].written, skip ? 1 : 0);
        // E1 was there before; skipping the bad rows adds E4 and makes 2.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 员工档案")).toInt(), skip ? 2 : 1);
        if (skip)
            QCOMPARE(db.scalar(QStringLiteral("SELECT 出生日期 FROM 员工档案 WHERE 员工编号 = 'E4'")).toString(),
                     QStringLiteral("1880-05-01"));
    }

    void aUserNameRepeatedInAnotherCaseIsRefused()
    {
        TestDatabase db;
        db.addUser(QStringLiteral("Administrator"), QStringLiteral("x"), QStringLiteral("Administrators"));
        QTemporaryDir dir;
        const QString path = WriteCsv(dir, "用户名称,用户口令,用户权限\nADMINISTRATOR,x,Guest\nzhang,a,Guest\nZHANG,b,Guest\n");
        Connection book;
        book.open(db.book());
        const ImportReport report = ImportCsv(path, QStringLiteral("管理用户"), book, ImportOptions{true, {}});
        QCOMPARE(report.rejected.size(), std::size_t(2));
        QVERIFY(report.rejected[0].reason.contains(QStringLiteral("账套中已有")));
        QVERIFY(report.rejected[1].reason.contains(QStringLiteral("与第 3 行重复")));
        QCOMPARE(report.counts[0].written, 1);
    }

    void aCancelledImportWritesNothing()
    {
        TestDatabase db;
        QTemporaryDir dir;
        QByteArray bytes = "部门名称\r\n";
        // 12000 rows are enough to pass the second progress call at 10000 and still leave rows
        // unread.
        for (int n = 0; n < 12000; ++n)
            bytes += "部门" + QByteArray::number(n) + "\r\n";
        const QString path = WriteCsv(dir, bytes);
        Connection book;
        book.open(db.book());
        QList<qint64> told;
        const ImportOptions options{false, [&](const QString &table, qint64 rows) {
                                        told << rows;
                                        // Returning false cancels the import. A wrong table name
                                        // would already cancel at 5000, and the list of calls
                                        // below would then not match.
                                        return table == u"部门管理" && rows < 10000;
                                    }};

        QVERIFY_THROWS_EXCEPTION(ImportFailure, ImportCsv(path, QStringLiteral("部门管理"), book, options));

        QCOMPARE(told, (QList<qint64>{5000, 10000}));
        // The rows handled before the cancel must be gone too, not just those after it.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 部门管理")).toInt(), 0);
    }

    void aFileWithoutTheTablesHeadingsIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no table of that name") << QByteArray("a\n1\n") << "员工" << "账套中没有表“员工”";
        QTest::newRow("no heading of the table") << QByteArray("a,b\n1,2\n") << "部门管理" << "第一行没有表“部门管理”的列名";
        QTest::newRow("the change log") << QByteArray("表名\n员工档案\n") << "修改记录" << "表“修改记录”只由程序写入，不能导入";
        QTest::newRow("a heading twice") << QByteArray("部门名称,部门名称\n1,2\n") << "部门管理" << "列名“部门名称”出现了两次";
    }
    void aFileWithoutTheTablesHeadingsIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, table);
        QFETCH(QString, problem);
        TestDatabase db;
        QTemporaryDir dir;
        Connection book;
        book.open(db.book());
        const ImportReport report = ImportCsv(WriteCsv(dir, bytes), table, book, {});
        // The list must hold this one problem and nothing else, so a refusal does not bring
        // further complaints with it.
        QCOMPARE(report.problems, QStringList{problem});
        QVERIFY(!report.written);
    }
};

KELVANE_TEST(TestCsvImport)
#include "tst_CsvImport.moc"
