#include "GridMenu.h"
#include "MessageScript.h"
#include "PdfFile.h"
#include "PrintStandIns.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "screens/GridSource.h"
#include "screens/GridTableDocument.h"
#include "screens/PrintRun.h"
#include "screens/RecordGrid.h"
#include "shell/ModMain.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The window a grid stands in, whose caption heads the printed table.
struct GridWindow {
    QWidget window;
    RecordGrid *grid = new RecordGrid(&window);

    GridWindow()
    {
        window.setWindowTitle(QStringLiteral("考勤统计"));
        window.resize(600, 400);
        grid->resize(600, 400);
        window.show();
    }
};

bool IsNumberColumn(int column)
{
    // Columns count from 0. These six get the row number as their value.
    return column == 16 || (column >= 18 && column <= 22);
}

bool IsTextColumn(int column)
{
    // Leaves columns 0 to 8, 13 to 15, 17 and 23; columns 9 to 12 hold dates and times.
    return !IsNumberColumn(column) && (column < 9 || column > 12);
}

// Attendance rows, each of whose 24 columns holds a text of its own,
// C<row>-<column in two digits>, but for the number, date and time columns.
void AddWideRows(TestDatabase &db, int rows)
{
    for (int r = 0; r < rows; ++r) {
        QVariantList values;
        // Values are bound by position, so they are built in column order. Row 1, column 5 gives
        // C1-05; the two digits keep one text from being part of another, as C1-1 would be of
        // C1-10.
        for (int c = 0; c < 24; ++c) {
            if (IsNumberColumn(c))
                values << r;
            else if (c == 9 || c == 10)
                values << QStringLiteral("2006-05-01");
            else if (c == 11 || c == 12)
                values << QStringLiteral("2006-05-01 08:00:00");
            else
                values << QStringLiteral("C%1-%2").arg(r).arg(c, 2, 10, QLatin1Char('0'));
        }
        db.execute(QStringLiteral("INSERT INTO 考勤信息 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   values);
    }
}

QString PrintedPath(TestDatabase &db)
{
    return QDir(db.folder()).filePath(QStringLiteral("grid.pdf"));
}

} // namespace

class TestGridPrint : public QObject {
    Q_OBJECT
private slots:
    void everyGridOffersPrinting()
    {
        TestDatabase db;
        AddWideRows(db, 1);
        GridWindow w;
        w.grid->refreshTable(ModMain::DBConn(), QStringLiteral("考勤信息"));
        // No command is named here, so the menu is only read. The empty text between the commands
        // is a separator's.
        QCOMPARE(PickFromGridMenu(w.grid),
                 (QStringList{QStringLiteral("导出为 Excel 文件…"), QStringLiteral("导出为 CSV 文件…"), QString(),
                              QStringLiteral("打印…")}));
    }

    void columnsThatDoNotFitGoOnFollowingPages()
    {
        TestDatabase db;
        AddWideRows(db, 2);
        GridWindow w;
        w.grid->refreshTable(ModMain::DBConn(), QStringLiteral("考勤信息"));
        PrintStandIns standIns;
        // The target has to be set before the menu command runs, since the whole job is over when
        // PickFromGridMenu returns.
        standIns.printInto(PrintedPath(db));
        MessageScript script;
        PickFromGridMenu(w.grid, QStringLiteral("mnuPrint"));
        VERIFY_MESSAGES(script);

        const QString path = PrintedPath(db);
        const int pages = PdfFile::Pages(path);
        // On a single page the splitting of the columns would go untested.
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QCOMPARE(standIns.previewPages(), pages);
        QCOMPARE(PdfFile::PageSizeMm(path), QSizeF(297, 210)); // too wide for an upright page
        const QStringList headings = ModMain::DBConn().columnNames(QStringLiteral("考勤信息"));
        const QString all = PdfFile::Squeezed(path);
        // Every column once, on one page only, with its heading there.
        for (int c = 0; c < headings.size(); ++c) {
            // The other columns hold values that several columns share, so finding one would not
            // tell which column was printed.
            if (!IsTextColumn(c))
                continue;
            const QString value = QStringLiteral("C1-%1").arg(c, 2, 10, QLatin1Char('0'));
            // Counts pages, not occurrences: 0 means the column was left out, 2 that it was
            // printed again on another page.
            int onPages = 0;
            for (int page = 1; page <= pages; ++page) {
                const QString text = PdfFile::Squeezed(path, page);
                if (text.contains(value)) {
                    ++onPages;
                    QVERIFY2(text.contains(headings[c]), qPrintable(headings[c]));
                }
            }
            QVERIFY2(onPages == 1, qPrintable(value));
        }
        for (int page = 1; page <= pages; ++page) {
            const QString text = PdfFile::Squeezed(path, page);
            QVERIFY2(text.startsWith(QStringLiteral("考勤统计")), qPrintable(text));
            // Pages count from 1 and the total is the same on all of them: the first of three has
            // to end in 第1页，共3页.
            QVERIFY2(text.endsWith(QStringLiteral("打印日期：2026-12-22第%1页，共%2页").arg(page).arg(pages)),
                     qPrintable(text));
        }
        // The loop over the columns looked for row 1 only; this finds row 0.
        QVERIFY(all.contains(QStringLiteral("C0-00")));
    }

    void manyRowsOverPagesHeadingRepeated()
    {
        TestDatabase db;
        for (int r = 0; r < 120; ++r)
            db.execute(
                QStringLiteral("INSERT INTO 员工工资 VALUES (?, '王芳', '人事部', 1, 0, 0, 0, 0, 0, 0, 0, 1, '2025-03-06')"),
                {QStringLiteral("P%1").arg(r, 3, 10, QLatin1Char('0'))});
        GridWindow w;
        w.grid->refreshTable(ModMain::DBConn(), QStringLiteral("员工工资"));
        PrintStandIns standIns;
        standIns.printInto(PrintedPath(db));
        PickFromGridMenu(w.grid, QStringLiteral("mnuPrint"));

        const QString path = PrintedPath(db);
        const int pages = PdfFile::Pages(path);
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        // The columns of this table fit an upright A4 page, so the sheet is not turned.
        QCOMPARE(PdfFile::PageSizeMm(path), QSizeF(210, 297));
        int rows = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString text = PdfFile::Squeezed(path, page);
            QVERIFY(text.contains(QStringLiteral("员工编号员工姓名所在部门底薪")));
            // The name stands once in each row, so counting it counts rows. The sum misses 120 if
            // a page break drops a row or prints it twice.
            rows += int(text.count(QStringLiteral("王芳")));
        }
        QCOMPARE(rows, 120);
        QCOMPARE(PdfFile::Squeezed(path).count(QStringLiteral("P119")), 1);
    }

    void cancelledJobLeavesNoFile_data()
    {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("no file of that name") << false;
        QTest::newRow("an older file of that name") << true;
    }
    void cancelledJobLeavesNoFile()
    {
        QFETCH(bool, olderFile);
        TestDatabase db;
        // The job has to be long enough for its callback to be asked five times; a shorter one
        // would finish instead of being cancelled.
        AddWideRows(db, 300);
        const QString path = PrintedPath(db);
        if (olderFile) {
            // The file is closed at the end of this block, so its content is on disk before the
            // job starts.
            QFile older(path);
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("older");
        }
        auto source = GridSource::Table(ModMain::DBConn(), QStringLiteral("考勤信息"));
        // No grid refreshes this source, so it is done here before the document reads it.
        source->refresh();
        GridTableDocument document(*source, QStringLiteral("考勤统计"));
        // Calls 1 to 4 return true and let the job go on; the fifth returns false and cancels it.
        int asked = 0;
        // The operator cancels once the job is under way.
        const PrintOutcome outcome = WritePdf(document, path, QStringLiteral("考勤统计"), [&](int) { return ++asked < 5; });

        QCOMPARE(outcome.status, PrintOutcome::Status::Cancelled);
        // The second star also finds names that go on after .pdf, such as a partly written file
        // left beside the target.
        QCOMPARE(QDir(db.folder()).entryList({QStringLiteral("*.pdf*")}, QDir::Files),
                 olderFile ? QStringList{QStringLiteral("grid.pdf")} : QStringList());
        if (olderFile) {
            QFile older(path);
            QVERIFY(older.open(QIODevice::ReadOnly));
            // A job that opened the target itself for writing would have emptied the older file by
            // the time it was cancelled.
            QCOMPARE(older.readAll(), QByteArray("older"));
        }
    }

    void unwritableFolderTold()
    {
        TestDatabase db;
        AddWideRows(db, 1);
        auto source = GridSource::Table(ModMain::DBConn(), QStringLiteral("考勤信息"));
        source->refresh();
        GridTableDocument document(*source, QStringLiteral("考勤统计"));
        const QString path = QDir(db.folder()).filePath(QStringLiteral("missing/grid.pdf"));
        const PrintOutcome outcome = WritePdf(document, path, QStringLiteral("考勤统计"));
        QCOMPARE(outcome.status, PrintOutcome::Status::Failed);
        // Only the start is compared, and the whole reason is printed if it differs.
        QVERIFY2(outcome.reason.startsWith(QStringLiteral("无法写入文件 ")), qPrintable(outcome.reason));
        QVERIFY(!QFile::exists(path));
    }
};

KELVANE_TEST(TestGridPrint)
#include "tst_GridPrint.moc"
