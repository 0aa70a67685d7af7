/*
 * Exports small in-memory tables to Excel and CSV files in temporary folders, then checks the
 * outcome, the content and what is left in the folder. A table goes through ExportToFile, and the
 * result is judged either from the JSON that a Python script prints after reading the file, or
 * straight from bytes, file mode and folder listing. The failure tests stop an export through its
 * progress callback, a throwing row, a missing folder or a file size limit. Some tests change
 * process-wide state (size limit, signal handling, umask) and put it back before their first check
 * of the outcome, because a failing QCOMPARE returns from the function at once.
 */
#include "TestRegistry.h"

#include "platform/DbError.h"
#include "screens/TableExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A small grid's worth of rows, held in memory.
class FixedTable : public ExportTable {
public:
    QList<Column> cols;
    QList<QVariantList> rows;
    // Index of the row whose read throws. The default of -1 equals no row index, so a table reads
    // through unless a test sets this.
    qint64 failAt = -1;

    QList<Column> columns() const override { return cols; }
    qint64 rowCount() const override { return rows.size(); }
    QVariantList row(qint64 index) const override
    {
        // Thrown in the middle of an export, after earlier rows were handed over.
        // endedEarlyLeavesNoFile looks for this 11 in the reason the operator gets.
        if (index == failAt)
            throw DbError(11, QStringLiteral("database disk image is malformed"));
        // There is no bounds check: index must lie between 0 and rowCount() - 1.
        return rows[int(index)];
    }
};

// Builds the table shared by several tests: five columns covering the four kinds, and four rows
// that each probe something else. They hold ordinary values, missing values, values given as text,
// and dates or times that do not exist. Tests address cells by position, so a changed order here
// breaks their indexes.
FixedTable MixedTable()
{
    FixedTable table;
    table.cols = {{QStringLiteral("员工编号"), ExportTable::Kind::Text},
                  {QStringLiteral("底薪"), ExportTable::Kind::Number},
                  {QStringLiteral("计发时间"), ExportTable::Kind::Date},
                  {QStringLiteral("起始时间"), ExportTable::Kind::DateTime},
                  {QStringLiteral("备注"), ExportTable::Kind::Text}};
    // The leading zeros of 0012 are lost if the text is ever taken for a number. The last field
    // joins a comma, quotes and a line feed, which are the characters that can split a CSV field.
    table.rows = {{QStringLiteral("0012"), 5200.5, QStringLiteral("2025-03-06"), QStringLiteral("2025-03-06 08:30:00"),
                   QStringLiteral("甲,乙 \"丙\"\n第二行")},
                  {QStringLiteral("YG1"), QVariant(), QString(), QString(), QStringLiteral("王芳")},
                  // as a grid shows them: texts throughout
                  {QStringLiteral("YG2"), QStringLiteral("-12.25"), QStringLiteral("2024-02-29"), QStringLiteral("bad"),
                   QStringLiteral("1e3")},
                  {QStringLiteral("YG3"), QVariant(), QStringLiteral("2025-02-30"), QStringLiteral("2025-03-06 25:00:00"),
                   QString()}};
    return table;
}

// Runs the Python script on the file and parses what it prints as JSON. A run that fails or takes
// over 60 seconds is only logged here; without valid output the document is null, its arrays are
// empty, and the caller's size checks fail.
QJsonDocument ReadBack(const QString &kind, const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QFINDTESTDATA("read_export.py"), kind, path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        qWarning().noquote() << reader.readAllStandardError();
    return QJsonDocument::fromJson(reader.readAllStandardOutput());
}

// Builds the pair of type and value that the script reports for an Excel cell. Comparing both
// parts tells the number 5200.5 from the text "5200.5".
QJsonArray Cell(const char *type, const QJsonValue &value)
{
    return QJsonArray{QString::fromLatin1(type), value};
}

} // namespace

// Qt Test runs the private slots as tests and pairs a test with its data by name: a slot ending in
// _data fills the table, and the slot without that ending runs once for each row of it.
class TableExportTest : public QObject {
    Q_OBJECT
private slots:
    void excelKeepsEveryKind();
    void csvAsSpreadsheetsReadIt();
    void csvQuotesWhatWouldSplitAField_data();
    void csvQuotesWhatWouldSplitAField();
    void excelKeepsNumbersNumbers_data();
    void excelKeepsNumbersNumbers();
    void excelSplitsOverSheets_data();
    void excelSplitsOverSheets();
    void endedEarlyLeavesNoFile_data();
    void endedEarlyLeavesNoFile();
    void unwritableFolderTold_data();
    void unwritableFolderTold();
    void refusedWriteToldInChinese_data();
    void refusedWriteToldInChinese();
    void modeFollowsTheUmask_data();
    void modeFollowsTheUmask();
    void abandonedPartFilesRemoved_data();
    void abandonedPartFilesRemoved();
};

void TableExportTest::excelKeepsEveryKind()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("工资.xlsx"));
    // The second option is the number of data rows a sheet may hold. With the heading row, 1048575
    // makes 1048576, the most rows an xlsx sheet can have.
    const ExportOutcome outcome = ExportToFile(MixedTable(), ExportFormat::Excel, path, {QStringLiteral("查询工资"), 1048575, {}, {}});
    QCOMPARE(int(outcome.status), int(ExportOutcome::Status::Written));

    // Holds only when the tests run under a umask that leaves reading to others, such as 022;
    // modeFollowsTheUmask covers the other cases.
    QVERIFY(QFileInfo(path).permissions() & QFileDevice::ReadOther);
    const QJsonArray sheets = ReadBack(QStringLiteral("excel"), path).array();
    QCOMPARE(sheets.size(), 1);
    const QJsonObject sheet = sheets[0].toObject();
    QCOMPARE(sheet[QStringLiteral("name")].toString(), QStringLiteral("查询工资"));
    // Freezing at A2 keeps row 1, the heading, in view while the rows below scroll.
    QCOMPARE(sheet[QStringLiteral("frozen")].toString(), QStringLiteral("A2"));
    const QJsonArray rows = sheet[QStringLiteral("rows")].toArray();
    // One heading and four data rows, so data row n of the table is found at rows[n + 1], counting
    // n from 0.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0].toArray()[0].toArray(), Cell("text", QStringLiteral("员工编号")));
    const QJsonArray first = rows[1].toArray();
    QCOMPARE(first[0].toArray(), Cell("text", QStringLiteral("0012")));
    QCOMPARE(first[1].toArray(), Cell("number", 5200.5));
    // A plain date reads back as midnight of that day. Only the cell's number format, checked
    // below, tells it from a date with a time.
    QCOMPARE(first[2].toArray(), Cell("datetime", QStringLiteral("2025-03-06 00:00:00")));
    QCOMPARE(first[3].toArray(), Cell("datetime", QStringLiteral("2025-03-06 08:30:00")));
    QCOMPARE(first[4].toArray(), Cell("text", QStringLiteral("甲,乙 \"丙\"\n第二行")));
    const QJsonArray formats = sheet[QStringLiteral("formats")].toArray()[1].toArray();
    QCOMPARE(formats[2].toString(), QStringLiteral("yyyy-mm-dd"));
    QCOMPARE(formats[3].toString(), QStringLiteral("yyyy-mm-dd hh:mm:ss"));
    const QJsonArray second = rows[2].toArray();
    // A null number and an empty date must both give an empty cell, not a zero or an empty text.
    QCOMPARE(second[1].toArray(), Cell("empty", QString()));
    QCOMPARE(second[2].toArray(), Cell("empty", QString()));
    QCOMPARE(second[4].toArray(), Cell("text", QStringLiteral("王芳")));
    const QJsonArray third = rows[3].toArray();
    // The column's kind decides, not the look of the value: "-12.25" becomes a number in a Number
    // column, while "1e3" further on stays text in a Text column.
    QCOMPARE(third[1].toArray(), Cell("number", -12.25));
    QCOMPARE(third[2].toArray(), Cell("datetime", QStringLiteral("2024-02-29 00:00:00")));
    QCOMPARE(third[3].toArray(), Cell("text", QStringLiteral("bad")));
    QCOMPARE(third[4].toArray(), Cell("text", QStringLiteral("1e3")));
    // Not a day of the calendar or of the clock: kept as the text it is.
    const QJsonArray fourth = rows[4].toArray();
    QCOMPARE(fourth[2].toArray(), Cell("text", QStringLiteral("2025-02-30")));
    QCOMPARE(fourth[3].toArray(), Cell("text", QStringLiteral("2025-03-06 25:00:00")));
}

void TableExportTest::csvAsSpreadsheetsReadIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    QCOMPARE(int(ExportToFile(MixedTable(), ExportFormat::Csv, path, {}).status), int(ExportOutcome::Status::Written));

    QVERIFY(QFileInfo(path).permissions() & QFileDevice::ReadOther);
    const QJsonObject csv = ReadBack(QStringLiteral("csv"), path).object();
    // The byte order mark is what lets spreadsheet programs recognise the file as UTF-8, without
    // which the Chinese text may come out garbled.
    QVERIFY(csv[QStringLiteral("bom")].toBool());
    const QJsonArray records = csv[QStringLiteral("records")].toArray();
    QCOMPARE(records.size(), 5);
    QCOMPARE(records[0].toArray()[1].toString(), QStringLiteral("底薪"));
    const QJsonArray first = records[1].toArray();
    QCOMPARE(first[0].toString(), QStringLiteral("0012"));
    QCOMPARE(first[1].toString(), QStringLiteral("5200.5"));
    QCOMPARE(first[2].toString(), QStringLiteral("2025-03-06"));
    QCOMPARE(first[3].toString(), QStringLiteral("2025-03-06 08:30:00"));
    QCOMPARE(first[4].toString(), QStringLiteral("甲,乙 \"丙\"\n第二行"));
    QCOMPARE(records[2].toArray()[1].toString(), QString());
    // One CR LF ends each record; the line break inside the quoted field is the text's own.
    QCOMPARE(csv[QStringLiteral("crlf")].toInt(), 5);
}

// Pairs a text with the exact bytes its field must have. A comma, a quote, a carriage return or a
// line feed calls for surrounding quotes, and a quote inside is doubled, so a single quote becomes
// four: two around it and two for itself. Blanks and semicolons do not call for quoting.
void TableExportTest::csvQuotesWhatWouldSplitAField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("only a comma") << QStringLiteral(",") << QByteArray("\",\"");
    QTest::newRow("a lone carriage return") << QStringLiteral("a\rb") << QByteArray("\"a\rb\"");
    QTest::newRow("a lone line feed") << QStringLiteral("a\nb") << QByteArray("\"a\nb\"");
    QTest::newRow("CR LF inside") << QStringLiteral("a\r\nb") << QByteArray("\"a\r\nb\"");
    QTest::newRow("only a quote") << QStringLiteral("\"") << QByteArray("\"\"\"\"");
    QTest::newRow("quotes inside") << QStringLiteral("say \"hi\"") << QByteArray("\"say \"\"hi\"\"\"");
    QTest::newRow("blanks and Chinese stay bare") << QStringLiteral(" 王 芳 ") << QString(" 王 芳 ").toUtf8();
    QTest::newRow("a semicolon stays bare") << QStringLiteral("a;b") << QByteArray("a;b");
}

void TableExportTest::csvQuotesWhatWouldSplitAField()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, record);
    FixedTable table;
    table.cols = {{QStringLiteral("备注"), ExportTable::Kind::Text}};
    table.rows = {{text}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.csv"));
    QCOMPARE(int(ExportToFile(table, ExportFormat::Csv, path, {}).status), int(ExportOutcome::Status::Written));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares the whole file byte by byte, since a CSV reader would give the same text whether or
    // not a field was quoted needlessly.
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF") + QString("备注").toUtf8() + "\r\n" + record + "\r\n");
}

// The value column is a QVariant so that it can carry both stored doubles and the text a grid
// shows. The tiny number would turn into 0 if it were written with a fixed count of decimals.
void TableExportTest::excelKeepsNumbersNumbers_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("number");
    QTest::newRow("a stored whole number") << QVariant(3000.0) << 3000.0;
    QTest::newRow("a stored fraction") << QVariant(0.1) << 0.1;
    QTest::newRow("a stored negative") << QVariant(-12.25) << -12.25;
    QTest::newRow("zero") << QVariant(0.0) << 0.0;
    QTest::newRow("a tiny number") << QVariant(1e-300) << 1e-300;
    QTest::newRow("as a grid shows it") << QVariant(QStringLiteral("5200.5")) << 5200.5;
}

void TableExportTest::excelKeepsNumbersNumbers()
{
    QFETCH(QVariant, value);
    QFETCH(double, number);
    FixedTable table;
    table.cols = {{QStringLiteral("底薪"), ExportTable::Kind::Number}};
    table.rows = {{value}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.xlsx"));
    QCOMPARE(int(ExportToFile(table, ExportFormat::Excel, path, {QStringLiteral("工资"), 1048575, {}, {}}).status),
             int(ExportOutcome::Status::Written));
    const QJsonArray rows = ReadBack(QStringLiteral("excel"), path).array()[0].toObject()[QStringLiteral("rows")].toArray();
    // rows[0] is the heading. The doubles are compared without a tolerance, so the written digits
    // must be enough to restore the same value.
    QCOMPARE(rows[1].toArray()[0].toArray(), Cell("number", number));
}

// perSheet counts data rows without the heading, for a limit of 4 per sheet: 9 rows give 4, 4 and
// 1. A table with no rows still gets one sheet that holds the heading.
void TableExportTest::excelSplitsOverSheets_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("perSheet");
    QTest::newRow("fills one sheet exactly") << 4 << QList<int>{4};
    QTest::newRow("one row over") << 5 << QList<int>{4, 1};
    QTest::newRow("three sheets") << 9 << QList<int>{4, 4, 1};
    QTest::newRow("no rows, heading only") << 0 << QList<int>{0};
}

void TableExportTest::excelSplitsOverSheets()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, perSheet);
    FixedTable table;
    table.cols = {{QStringLiteral("n"), ExportTable::Kind::Number}};
    for (int r = 0; r < rows; ++r)
        table.rows << QVariantList{double(r)};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("split.xlsx"));
    QCOMPARE(int(ExportToFile(table, ExportFormat::Excel, path, {QStringLiteral("列表"), 4, {}, {}}).status),
             int(ExportOutcome::Status::Written));

    const QJsonArray sheets = ReadBack(QStringLiteral("excel"), path).array();
    QCOMPARE(sheets.size(), perSheet.size());
    // Runs on across the sheets, so a row lost, repeated or swapped where one sheet ends shows up.
    // With 5 rows, the first data row of the second sheet must hold 4.
    int next = 0;
    for (int s = 0; s < sheets.size(); ++s) {
        const QJsonArray sheetRows = sheets[s].toObject()[QStringLiteral("rows")].toArray();
        // The extra row is the heading, which is repeated on each sheet and does not count towards
        // the limit of 4.
        QCOMPARE(sheetRows.size(), perSheet[s] + 1);
        QCOMPARE(sheetRows[0].toArray()[0].toArray(), Cell("text", QStringLiteral("n")));
        for (int r = 1; r < sheetRows.size(); ++r)
            QCOMPARE(sheetRows[r].toArray()[0].toArray(), Cell("number", double(next++)));
    }
    QCOMPARE(next, rows);
}

// The enums travel as ints, which a test data table can hold without the types being registered.
void TableExportTest::endedEarlyLeavesNoFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("status");
    QTest::newRow("Excel cancelled") << int(ExportFormat::Excel) << true << int(ExportOutcome::Status::Cancelled);
    QTest::newRow("CSV cancelled") << int(ExportFormat::Csv) << true << int(ExportOutcome::Status::Cancelled);
    QTest::newRow("Excel read failure") << int(ExportFormat::Excel) << false << int(ExportOutcome::Status::Failed);
    QTest::newRow("CSV read failure") << int(ExportFormat::Csv) << false << int(ExportOutcome::Status::Failed);
}

void TableExportTest::endedEarlyLeavesNoFile()
{
    QFETCH(int, format);
    QFETCH(bool, cancel);
    QFETCH(int, status);
    FixedTable table;
    table.cols = {{QStringLiteral("n"), ExportTable::Kind::Number}};
    for (int r = 0; r < 5000; ++r)
        table.rows << QVariantList{double(r)};
    // Row 4500 of 5000 fails, late enough that many rows have already been read by then.
    if (!cancel)
        table.failAt = 4500;
    QTemporaryDir dir;
    // The name has no suffix, so the format can come only from the argument.
    const QString path = dir.filePath(QStringLiteral("out"));
    // Returning false asks the export to stop. When cancelling, that happens from 2000 rows done
    // onwards; testing for at least 2000 also works if progress comes in steps that skip that
    // number. In the read failure cases it returns true throughout, so only the thrown error ends
    // the export.
    ExportOptions options{QStringLiteral("列表"), 1048575, [cancel](qint64 done, qint64) { return !(cancel && done >= 2000); }, {}};
    const ExportOutcome outcome = ExportToFile(table, ExportFormat(format), path, options);
    QCOMPARE(int(outcome.status), status);
    if (!cancel)
        QVERIFY(outcome.reason.contains(QStringLiteral("错误代码：11")));
    // Hidden files must be listed too, because part files have names that start with a dot.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TableExportTest::unwritableFolderTold_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("Excel") << int(ExportFormat::Excel);
    QTest::newRow("CSV") << int(ExportFormat::Csv);
}

void TableExportTest::unwritableFolderTold()
{
    QFETCH(int, format);
    QTemporaryDir dir;
    // The parent folder does not exist, so creating the file fails even for root, whom folder
    // permissions would not stop.
    const QString path = dir.filePath(QStringLiteral("missing/out.xlsx"));
    const ExportOutcome outcome = ExportToFile(MixedTable(), ExportFormat(format), path, {});
    QCOMPARE(int(outcome.status), int(ExportOutcome::Status::Failed));
    QVERIFY(outcome.reason.startsWith(QStringLiteral("无法写入文件 ")));
    QVERIFY(!QFile::exists(path));
}

void TableExportTest::refusedWriteToldInChinese_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("Excel") << int(ExportFormat::Excel);
    QTest::newRow("CSV") << int(ExportFormat::Csv);
}

// The system refuses the file's growth as it refuses it on a full disk,
// after the file was made; the operator reads its reason, in Chinese.
void TableExportTest::refusedWriteToldInChinese()
{
    QFETCH(int, format);
    FixedTable table;
    table.cols = {{QStringLiteral("备注"), ExportTable::Kind::Text}};
    // The texts differ from row to row so that the Excel file outgrows the limit even when
    // compressed. The second number does not repeat within these rows: r = 13 gives 102947, and r
    // = 14 gives 110866 - 104729 = 6137. The largest product, 19999 * 7919, still fits an int.
    for (int r = 0; r < 20000; ++r)
        table.rows << QVariantList{QStringLiteral("第%1行，不重复的文字 %2").arg(r).arg(r * 7919 % 104729)};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so a process without
    // privileges may raise the soft one again afterwards.
    rlimit small = before;
    small.rlim_cur = 16 * 1024;
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
    // the write fails with an error instead, which is what the export has to report. This must
    // come before the limit is lowered.
    const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ExportOutcome outcome = ExportToFile(table, ExportFormat(format), path, {});
    // Restored before the checks: the limit applies to the whole process, and a check that
    // returned first would leave it in force for later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signalBefore);

    QCOMPARE(int(outcome.status), int(ExportOutcome::Status::Failed));
    // The reason names the path the operator chose, not the part file that was being written.
    QCOMPARE(outcome.reason, QStringLiteral("无法写入文件 %1\r\n文件超过了系统允许的大小。").arg(QDir::toNativeSeparators(path)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// The modes are octal, and the expected one is 0666 without the umask's bits: 022 leaves 0644, and
// 002 leaves 0664.
void TableExportTest::modeFollowsTheUmask_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");
    QTest::newRow("Excel, private umask") << int(ExportFormat::Excel) << 077 << 0600;
    QTest::newRow("CSV, private umask") << int(ExportFormat::Csv) << 077 << 0600;
    QTest::newRow("Excel, usual umask") << int(ExportFormat::Excel) << 022 << 0644;
    QTest::newRow("CSV, group may write") << int(ExportFormat::Csv) << 002 << 0664;
}

void TableExportTest::modeFollowsTheUmask()
{
    QFETCH(int, format);
    QFETCH(int, umask);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    // The local variable umask hides the function of that name, hence the leading colons. The
    // folder is made before the change and the old value is set again right after the export, so
    // the tested umask governs the export alone.
    const mode_t before = ::umask(mode_t(umask));
    const ExportOutcome outcome = ExportToFile(MixedTable(), ExportFormat(format), path, {});
    ::umask(before);
    QCOMPARE(int(outcome.status), int(ExportOutcome::Status::Written));
    struct stat written {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &written), 0);
    // The mask drops the file type bits that st_mode also carries.
    QCOMPARE(int(written.st_mode & 0777), mode);
}

void TableExportTest::abandonedPartFilesRemoved_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("Excel") << int(ExportFormat::Excel);
    QTest::newRow("CSV") << int(ExportFormat::Csv);
}

// One part file is left by an export that was killed, another is being
// written by a live export (which holds its lock): the next export there
// removes the first only.
void TableExportTest::abandonedPartFilesRemoved()
{
    QFETCH(int, format);
    QTemporaryDir dir;
    // The abandoned file is an Excel part and the held one a CSV part, whichever format is
    // exported, so clearing must not depend on the current format. The third name shares only the
    // start ".kelvane-" and must survive.
    const QString abandoned = dir.filePath(QStringLiteral(".kelvane-export-Ab12Cd.xlsx"));
    const QString held = dir.filePath(QStringLiteral(".kelvane-export-Ef34Gh.csv"));
    const QString other = dir.filePath(QStringLiteral(".kelvane-notes"));
    for (const QString &name : {abandoned, held, other}) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("part");
    }
    // A flock lock belongs to the open file description, so it also stands against another open of
    // the same file within this process. That lets the test play the live export itself. The
    // descriptor has to stay open until ExportToFile returns, since closing it gives up the lock.
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY);
    QVERIFY(holder >= 0);
    QCOMPARE(flock(holder, LOCK_EX), 0);

    const QString path = dir.filePath(QStringLiteral("out"));
    const ExportOutcome outcome = ExportToFile(MixedTable(), ExportFormat(format), path, {});
    ::close(holder);

    QCOMPARE(int(outcome.status), int(ExportOutcome::Status::Written));
    QVERIFY(!QFile::exists(abandoned));
    QVERIFY(QFile::exists(held));
    QVERIFY(QFile::exists(other));
    // The three are the held part, the notes file and the finished export, so the export's own
    // part file must be gone as well.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included here,
// after the class, for its meta-object code to be compiled.
KELVANE_TEST(TableExportTest)
#include "tst_TableExport.moc"
