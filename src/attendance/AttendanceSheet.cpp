/*
 * Lays a grid's rows out as a paged attendance table and offers it as print and PDF commands. The
 * steps of prepare find out whether year, month and department each hold one value throughout;
 * layOut moves such columns from the table to the heading and settles widths and page count;
 * paintPage draws from what layOut stored. The calls must therefore come in that order.
 */
#include "attendance/AttendanceSheet.h"

#include "book/BookPlace.h"
#include "screens/GridExport.h"
#include "screens/GridSource.h"
#include "screens/PrintCommands.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr double Margin = 10; // millimetres
constexpr double RowHeight = 50;
constexpr double HeadingHeight = 90; // room for headings in two lines
constexpr int TextHeight = 30;

struct SheetColumn {
    QString name;
    // A weight rather than a fraction: layOut divides it by the sum of the weights of the columns
    // kept.
    double share; // of the page's width
    bool number;
};

// The sheet's columns, in the attendance window's order; the year, the
// month and the department leave the lines when the heading names them.
const QList<SheetColumn> &SheetColumns()
{
    static const QList<SheetColumn> columns{
        {QStringLiteral("员工编号"), 1.1, false},      {QStringLiteral("员工姓名"), 1.1, false},
        {QStringLiteral("所在部门"), 1.2, false},      {QStringLiteral("职务"), 1.0, false},
        {QStringLiteral("年度"), 0.6, false},          {QStringLiteral("月份"), 0.5, false},
        {QStringLiteral("应出勤天数"), 0.8, false},    {QStringLiteral("全勤天数"), 0.8, false},
        {QStringLiteral("其它假天数"), 0.8, true},     {QStringLiteral("迟到早退次数"), 0.8, true},
        {QStringLiteral("延时加班小时"), 0.8, true},   {QStringLiteral("休息日加班小时"), 0.8, true},
        {QStringLiteral("休假日加班小时"), 0.8, true}, {QStringLiteral("旷工次数"), 0.7, true},
        {QStringLiteral("请假类型"), 0.9, false},      {QStringLiteral("备注"), 2.2, false},
    };
    return columns;
}

} // namespace

AttendanceSheet::AttendanceSheet(GridSource &source, const QString &company)
    : rows_(source), title_(company.isEmpty() ? QStringLiteral("员工考勤表") : company + QStringLiteral(" 员工考勤表"))
{
    // Each entry starts out as shared, and prepare only ever clears that mark. An entry with a
    // negative column is skipped by heading().
    shared_ = {{rows_.column(QStringLiteral("年度")), QStringLiteral("年度："), {}, true},
               {rows_.column(QStringLiteral("月份")), QStringLiteral("月份："), {}, true},
               {rows_.column(QStringLiteral("所在部门")), QStringLiteral("部门："), {}, true}};
}

QPageLayout AttendanceSheet::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(Margin, Margin, Margin, Margin),
                       QPageLayout::Millimeter);
}

int AttendanceSheet::preparationSteps() const
{
    // Rounds up, so 1024 rows take one step and 1025 take two. No rows, or a finished preparation,
    // give 0.
    return prepared_ ? 0 : (rows_.count() + StepRows - 1) / StepRows;
}

void AttendanceSheet::prepare(int step)
{
    // Step 1 covers rows 1024 to 2047 at most, as the last step stops at the row count.
    const int last = std::min(rows_.count(), (step + 1) * StepRows);
    for (int r = step * StepRows; r < last; ++r) {
        const QStringList &row = rows_.row(r);
        for (Shared &each : shared_) {
            const QString value = row.value(each.column);
            // Row 0 supplies the value that later rows are compared with, so step 0 must run
            // before the others.
            if (r == 0)
                each.value = value;
            else if (value != each.value)
                each.shared = false;
        }
    }
    prepared_ = last == rows_.count();
}

QString AttendanceSheet::heading() const
{
    QStringList parts;
    // A column that is blank in every row stays out of the heading. layOut uses the same test to
    // drop columns; if the two differed, a value could appear twice or not at all.
    for (const Shared &each : shared_)
        if (each.column >= 0 && each.shared && !each.value.trimmed().isEmpty() && rows_.count() > 0)
            parts << each.caption + each.value;
    return parts.join(QStringLiteral("    "));
}

int AttendanceSheet::layOut(const QSizeF &area)
{
    area_ = area;
    // Everything from an earlier layout is discarded first, as the lists below are only appended
    // to.
    columns_.clear();
    table_ = PrintTable();
    table_.font = PrintFont(TextHeight);
    table_.headingFont = PrintFont(TextHeight);
    table_.rowHeight = RowHeight;
    table_.headingHeight = HeadingHeight;
    auto inHeading = [this](int column) {
        for (const Shared &each : shared_)
            if (each.column == column && each.shared && !each.value.trimmed().isEmpty() && rows_.count() > 0)
                return true;
        return false;
    };
    double shares = 0;
    QList<double> wanted;
    for (const SheetColumn &each : SheetColumns()) {
        const int column = rows_.column(each.name);
        // Skips columns the grid does not have and those the heading already names.
        if (column < 0 || inHeading(column))
            continue;
        columns_ << column;
        table_.headings << each.name;
        table_.alignRight << each.number;
        wanted << each.share;
        shares += each.share;
    }
    // The kept columns fill the whole width. With all sixteen the weights add up to 14.9 and the
    // last column gets 2.2 / 14.9, about 15%; with year, month and department in the heading the
    // sum is 12.6 and it gets about 17%.
    for (double share : wanted)
        table_.widths << area.width() * share / shares;
    const double room = area.height() - PrintPage::HeaderHeight - PrintPage::FooterHeight - HeadingHeight;
    // Only whole rows count: room for 1630 gives 32 rows of 50. The minimum of one keeps the next
    // division from being by zero on a very low page.
    rowsPerPage_ = std::max(1, int(room / RowHeight));
    // Rounds up: 65 rows at 32 a page make 3 pages. A source without rows still has one page.
    pages_ = std::max(1, (rows_.count() + rowsPerPage_ - 1) / rowsPerPage_);
    return pages_;
}

void AttendanceSheet::paintPage(QPainter &painter, int page)
{
    PrintPage::PaintTitle(painter, area_.width(), title_, heading());
    PrintPage::PaintFooter(painter, area_, page, pages_);
    double y = PrintPage::HeaderHeight;
    table_.paintHeading(painter, QPointF(0, y));
    y += HeadingHeight;
    // Pages count from 0: at 32 rows a page, page 2 starts at row 64, and the last page ends at
    // the row count.
    const int last = std::min(rows_.count(), (page + 1) * rowsPerPage_);
    for (int r = page * rowsPerPage_; r < last; ++r) {
        const QStringList &row = rows_.row(r);
        QStringList texts;
        // columns_ was filled in step with the headings, widths and alignments, so each text falls
        // under its own heading.
        for (int column : columns_)
            texts << row.value(column);
        table_.paintRow(painter, QPointF(0, y), texts);
        y += RowHeight;
    }
}

namespace AttendanceSheetCommands {

namespace {

void RunPrint(QWidget *grid, GridSource &source)
{
    if (!PrintCommands::HasRows(source))
        return;
    // The company name is read when the command runs, not when it is added to the grid.
    AttendanceSheet sheet(source, ModMain::CompanyName());
    PrintCommands::Preview(grid, sheet, QStringLiteral("打印考勤表"));
}

void RunSavePdf(QWidget *grid, GridSource &source)
{
    if (!PrintCommands::HasRows(source))
        return;
    AttendanceSheet sheet(source, ModMain::CompanyName());
    PrintCommands::SavePdf(grid, sheet, QStringLiteral("考勤表导出为 PDF"),
                           GridExport::GridCaption(grid) + QStringLiteral("-考勤表"));
}

} // namespace

GridCommand Print()
{
    return {QStringLiteral("mnuPrintCheckSheet"), QStringLiteral("打印考勤表…"), RunPrint};
}

GridCommand SavePdf()
{
    return {QStringLiteral("mnuCheckSheetPdf"), QStringLiteral("考勤表导出为 PDF…"), RunSavePdf};
}

} // namespace AttendanceSheetCommands
