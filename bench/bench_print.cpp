// Payslips and a monthly attendance sheet written as PDF files, as the pay
// and attendance queries' grids write them, beside QPdfWriter drawing the
// same texts alone: no reading, no layout, no ruling, one drawText per text
// at a place worked out by hand. The files go to the book's temporary folder.

#include "BookGenerator.h"
#include "Measure.h"
#include "RawDatabase.h"
#include "attendance/AttendanceSheet.h"
#include "payroll/PayFields.h"
#include "payroll/PayslipDocument.h"
#include "platform/Connection.h"
#include "screens/GridSource.h"
#include "screens/PrintRun.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <sqlite3.h>

namespace {

// At three slips to a page the raw side fills 334 pages, the last with a single slip.
constexpr int Slips = 1000;
constexpr int SheetRows = 10000;
const QString Company = QStringLiteral("华东办事处");

using Texts = std::vector<QStringList>;

// Reads the whole result into memory before any timing starts, so the raw side's figure holds
// drawing alone. The columns keep the order of the SELECT, and RawPayslips picks them by number.
Texts RawTexts(sqlite3 *db, const char *sql)
{
    Texts rows;
    RawStatement select(db, sql);
    const int columns = sqlite3_column_count(select.handle());
    while (select.step()) {
        QStringList row;
        // fromUtf8() copies the bytes, which is needed because SQLite's pointer is valid only
        // until the next step. A NULL column gives a null pointer and so an empty text.
        for (int c = 0; c < columns; ++c)
            row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select.handle(), c)));
        rows.push_back(row);
    }
    return rows;
}

// A writer and a painter in tenths of a millimetre, as the program paints.
struct RawPdf {
    QPdfWriter writer;
    // Declared after the writer and therefore destroyed before it: the painter ends its work while
    // the device it paints on still exists.
    QPainter painter;

    RawPdf(const QString &path, const QPageLayout &layout) : writer(path)
    {
        // Set before painting begins, so that the first page has this layout too.
        writer.setPageLayout(layout);
        painter.begin(&writer);
        // An inch is 254 tenths of a millimetre. At 1200 dots per inch the factor is about 4.72,
        // and 254 units come out as 1200 dots.
        painter.scale(writer.logicalDpiX() / 254.0, writer.logicalDpiY() / 254.0);
    }
};

void RawPayslips(const Texts &rows, const QString &path, const QPageLayout &layout)
{
    RawPdf pdf(path, layout);
    QPainter &p = pdf.painter;
    const QFont title = PrintFont(53);
    const QFont text = PrintFont(35);
    const QStringList fixed{PayCaptions::Code, PayCaptions::Name, PayCaptions::Department, PayCaptions::PayDate};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The writer starts with a page open, so a new one is needed only before slips 3, 6, 9 and
        // so on, counted from 0.
        if (r > 0 && r % 3 == 0)
            pdf.writer.newPage();
        // Slip 4 is the second on its page: 4 % 3 is 1, so its top lies at 920.
        const double top = double(r % 3) * 920;
        const QStringList &row = rows[r];
        p.setFont(title);
        p.drawText(QPointF(700, top + 80), Company + QStringLiteral(" 工资条"));
        p.setFont(text);
        // The numbers follow the table's column order: 0 to 2 and 12 here, 3 to 10 for the eight
        // items, 11 for the net pay. Each row therefore needs at least 13 columns.
        const QStringList values{row[0], row[1], row[2], row[12]};
        for (int i = 0; i < 4; ++i)
            p.drawText(QPointF(i * 475.0, top + 160), fixed[i] + values[i]);
        // Two lines of four items. Item 5 goes to x 475 and y top + 360, since 5 % 4 and 5 / 4 are
        // both 1.
        for (int i = 0; i < 8; ++i)
            p.drawText(QPointF((i % 4) * 475.0, top + 260 + (i / 4) * 100), PayCaptions::Items[i] + row[3 + i]);
        p.drawText(QPointF(0, top + 460), PayCaptions::NetPay + row[11]);
    }
}

void RawSheet(const Texts &rows, const QStringList &headings, const QString &path, const QPageLayout &layout)
{
    RawPdf pdf(path, layout);
    QPainter &p = pdf.painter;
    p.setFont(PrintFont(30));
    constexpr int PerPage = 32;
    // The width is shared out equally: 16 headings give columns of 173.125 units, whatever the
    // length of their texts.
    const double step = 2770.0 / headings.size();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The first row of each page brings the headings with it. Row 0 draws them on the page
        // that is already open, row 32 starts the second page.
        if (r % PerPage == 0) {
            if (r > 0)
                pdf.writer.newPage();
            for (int c = 0; c < headings.size(); ++c)
                p.drawText(QPointF(c * step, 160), headings[c]);
        }
        // Row 33 is the second on its page and lies at 310. The last of the 32 rows lies at 1810.
        const double y = 260 + double(r % PerPage) * 50;
        for (int c = 0; c < rows[r].size(); ++c)
            p.drawText(QPointF(c * step, y), rows[r][c]);
    }
}

// Times a job and the longest stretch between two of its progress calls:
// what the window waits for its events at most.
struct Job {
    // Not reset between runs, so it holds the longest step of all the repetitions that use this
    // Job.
    double longestStepMs = 0;
    int longestAt = 0; // the thousandths reached at its end
    QElapsedTimer sinceLast;

    // Starts the clock, so the first step runs from here to the first call. The callback holds
    // this Job's address, and the Job must stay in place while it is in use. Time after the last
    // call is not counted.
    PrintProgress progress()
    {
        sinceLast.start();
        return [this](int perMille) {
            const double ms = sinceLast.nsecsElapsed() / 1e6;
            // With calls 5, 12 and 30 ms after the start the steps are 5, 7 and 18 ms, and 18 is
            // kept with the thousandths reported by the third call.
            if (ms > longestStepMs) {
                longestStepMs = ms;
                longestAt = perMille;
            }
            sinceLast.restart();
            return true;
        };
    }

    QString longest() const
    {
        return QStringLiteral("  longest step between two progress calls: %1, ending at %2/1000")
            .arg(DurationText(longestStepMs))
            .arg(longestAt);
    }
};

// The ratio is the program's time over the raw time: 300 ms against 200 ms prints 1.50.
void PrintFigures(const QString &label, const Comparison &comparison)
{
    PrintLine(QStringLiteral("%1: kelvane %2, QPdfWriter alone %3, ratio %4")
                  .arg(label, DurationText(comparison.kelvaneMs), DurationText(comparison.rawMs))
                  .arg(comparison.kelvaneMs / comparison.rawMs, 0, 'f', 2));
}

// Ends the run with exit code 1 on every status but Done, before the figures of that document are
// printed.
void Written(const PrintOutcome &outcome)
{
    if (outcome.status != PrintOutcome::Status::Done) {
        std::fprintf(stderr, "PDF not written: %s\n", qPrintable(outcome.reason));
        std::exit(1);
    }
}

double FileMb(const QString &path)
{
    return double(QFileInfo(path).size()) / (1024 * 1024);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    BookGenerator book;
    PrintLine(QStringLiteral("generate book (%1 pay rows, %2 attendance rows): %3")
                  .arg(Slips)
                  .arg(SheetRows)
                  .arg(DurationText(MillisecondsOf([&] {
                      book.addPay(Slips);
                      book.addAttendance(SheetRows);
                  }))));
    Connection connection;
    connection.open(book.databasePath());
    RawDatabase raw(book.databasePath());
    const QDir folder(book.folder());

    auto pay = GridSource::Table(connection, QStringLiteral("员工工资"));
    // Refreshed before the document is built on it and outside the timed part, so the figure does
    // not include this step.
    pay->refresh();
    const Texts payTexts = RawTexts(raw.handle(), "SELECT * FROM 员工工资");
    Job slips;
    PayslipDocument payslips(*pay, PayslipDocument::Layout::ThreeToA4, Company);
    // Both sides use the document's own page layout, and each run writes to the same two file
    // names.
    const Comparison slipsTime = Compare(
        3,
        [&] { Written(WritePdf(payslips, folder.filePath(QStringLiteral("slips.pdf")), {}, slips.progress())); },
        [&] { RawPayslips(payTexts, folder.filePath(QStringLiteral("raw-slips.pdf")), payslips.pageLayout()); });
    // The size is read only after the comparison, when the timed runs have written the file.
    PrintFigures(QStringLiteral("%1 payslips, 3 to an A4 page, to PDF (%2 MB) vs QPdfWriter drawing the texts alone")
                        .arg(Slips)
                        .arg(FileMb(folder.filePath(QStringLiteral("slips.pdf"))), 0, 'f', 1),
                    slipsTime);
    PrintLine(slips.longest());

    auto check = GridSource::Table(connection, QStringLiteral("考勤信息"));
    check->refresh();
    // Must keep the order of the columns in the SELECT below, because RawSheet sets heading c
    // above cell c of each row.
    const QStringList columns{QStringLiteral("员工编号"),     QStringLiteral("员工姓名"),       QStringLiteral("所在部门"),
                              QStringLiteral("职务"),         QStringLiteral("年度"),           QStringLiteral("月份"),
                              QStringLiteral("应出勤天数"),   QStringLiteral("全勤天数"),       QStringLiteral("其它假天数"),
                              QStringLiteral("迟到早退次数"), QStringLiteral("延时加班小时"),   QStringLiteral("休息日加班小时"),
                              QStringLiteral("休假日加班小时"), QStringLiteral("旷工次数"),     QStringLiteral("请假类型"),
                              QStringLiteral("备注")};
    const Texts sheetTexts = RawTexts(
        raw.handle(), "SELECT 员工编号, 员工姓名, 所在部门, 职务, 年度, 月份, 应出勤天数, 全勤天数, 其它假天数, 迟到早退次数, "
                      "延时加班小时, 休息日加班小时, 休假日加班小时, 旷工次数, 请假类型, 备注 FROM 考勤信息");
    // A Job of its own, so that the longest step of the payslips does not hide that of the sheet.
    Job sheet;
    AttendanceSheet attendance(*check, Company);
    const Comparison sheetTime = Compare(
        3,
        [&] { Written(WritePdf(attendance, folder.filePath(QStringLiteral("sheet.pdf")), {}, sheet.progress())); },
        [&] { RawSheet(sheetTexts, columns, folder.filePath(QStringLiteral("raw-sheet.pdf")), attendance.pageLayout()); });
    PrintFigures(QStringLiteral("%1-row attendance sheet to PDF (%2 MB) vs QPdfWriter drawing the texts alone")
                        .arg(SheetRows)
                        .arg(FileMb(folder.filePath(QStringLiteral("sheet.pdf"))), 0, 'f', 1),
                    sheetTime);
    PrintLine(sheet.longest());
    return 0;
}
