/*
 * Prints a grid as a table on A4 pages. The constructor measures column widths, pageLayout picks
 * the orientation from their sum, and layOut then splits the columns into groups that fit across a
 * page and the rows into bands that fit down it. paintPage relies on the groups, area and rows per
 * page that layOut stored, so layOut has to run first, and again whenever the area changes. Pages
 * run through every column group of one band before the next band starts.
 */
#include "screens/GridTableDocument.h"

#include "book/Schema.h"
#include "screens/GridSource.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <numeric>

namespace {

constexpr int MeasuredRows = 200;
constexpr double MinColumn = 120;
constexpr double MaxColumn = 600;
constexpr double RowHeight = 52;
constexpr double HeadingHeight = 60;
constexpr double Margin = 12; // millimetres

QPageLayout A4(QPageLayout::Orientation orientation)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(Margin, Margin, Margin, Margin),
                       QPageLayout::Millimeter);
}

// Numbers stand at the right of their cells.
bool IsNumber(const QString &table, const QString &column)
{
    // A table or column that the schema does not declare counts as not numeric.
    if (const TableSpec *declared = BookTable(table))
        for (const ColumnSpec &each : declared->columns)
            if (each.name == column)
                return each.kind == ColumnKind::Number;
    return false;
}

} // namespace

GridTableDocument::GridTableDocument(GridSource &source, const QString &title) : rows_(source), title_(title)
{
    for (int c = 0; c < rows_.columnCount(); ++c)
        numbers_ << IsNumber(source.table(), rows_.heading(c));
    const QFontMetricsF body(PrintFont(PrintPage::TextHeight));
    for (int c = 0; c < rows_.columnCount(); ++c)
        widths_ << body.horizontalAdvance(rows_.heading(c));
    // Only the leading rows are measured, so a longer text further down does not widen its column.
    const int measured = std::min(rows_.count(), MeasuredRows);
    for (int r = 0; r < measured; ++r) {
        const QStringList &texts = rows_.row(r);
        for (int c = 0; c < widths_.size(); ++c)
            widths_[c] = std::max(widths_[c], body.horizontalAdvance(texts.value(c)));
    }
    // Padding is added before the limits apply: a text 100 wide ends at 120 or more, and a very
    // long one stops at 600.
    for (double &width : widths_)
        width = std::clamp(width + 2 * CellPadding + 4, MinColumn, MaxColumn);
}

QPageLayout GridTableDocument::pageLayout() const
{
    const QPageLayout portrait = A4(QPageLayout::Portrait);
    const double across = portrait.paintRect(QPageLayout::Millimeter).width() * UnitsPerMm;
    const double wanted = std::accumulate(widths_.begin(), widths_.end(), 0.0);
    return wanted > across ? A4(QPageLayout::Landscape) : portrait;
}

int GridTableDocument::layOut(const QSizeF &area)
{
    area_ = area;
    groups_.clear();
    groupColumns_.clear();
    for (int c = 0; c < widths_.size(); ++c) {
        // A column wider than the page is cut to the page width, so it still fits in a group of
        // its own. In an area 800 wide, columns of 300, 400 and 500 give the groups 300 + 400 and
        // 500.
        const double width = std::min(widths_[c], area.width());
        if (groups_.isEmpty() || groups_.last().width() + width > area.width()) {
            PrintTable table;
            table.font = PrintFont(PrintPage::TextHeight);
            table.headingFont = PrintFont(PrintPage::TextHeight);
            table.rowHeight = RowHeight;
            table.headingHeight = HeadingHeight;
            groups_ << table;
            groupColumns_ << QList<int>();
        }
        groups_.last().headings << rows_.heading(c);
        groups_.last().widths << width;
        groups_.last().alignRight << numbers_[c];
        groupColumns_.last() << c;
    }
    const double room = area.height() - PrintPage::HeaderHeight - PrintPage::FooterHeight - HeadingHeight;
    // At least one row, even on a tiny area, as the next line divides by this.
    rowsPerPage_ = std::max(1, int(room / RowHeight));
    // Rounds up: 45 rows at 20 a page make 3 bands. An empty grid still gets one, which shows its
    // headings.
    const int bands = std::max(1, (rows_.count() + rowsPerPage_ - 1) / rowsPerPage_);
    pages_ = bands * std::max<int>(1, int(groups_.size()));
    return pages_;
}

void GridTableDocument::paintPage(QPainter &painter, int page)
{
    PrintPage::PaintTitle(painter, area_.width(), title_);
    PrintPage::PaintFooter(painter, area_, page, pages_);
    // Without columns there is still one page, with title and footer only; the divisions below
    // would be by zero.
    if (groups_.isEmpty())
        return;
    // With 3 groups, page 5 (counted from 0) is band 1, group 2.
    const int band = page / int(groups_.size());
    const PrintTable &table = groups_[page % groups_.size()];
    const QList<int> &columns = groupColumns_[page % groups_.size()];
    double y = PrintPage::HeaderHeight;
    table.paintHeading(painter, QPointF(0, y));
    y += table.headingHeight;
    const int last = std::min(rows_.count(), (band + 1) * rowsPerPage_);
    for (int r = band * rowsPerPage_; r < last; ++r) {
        const QStringList &all = rows_.row(r);
        QStringList texts;
        for (int c : columns)
            texts << all.value(c);
        table.paintRow(painter, QPointF(0, y), texts);
        y += table.rowHeight;
    }
}
