/*
 * Lays out and paints payslips from the rows of a grid. The constructor looks up the column
 * positions once; layOut then stores the paintable area and works out the page count, and must run
 * before paintPage, which cuts that area into equal slots and has paintSlip draw one row in each.
 * Slips are drawn from the stored positions and the texts of the row, with the net pay computed
 * anew from the item texts.
 */
#include "payroll/PayslipDocument.h"

#include "payroll/NetPay.h"
#include "payroll/PayFields.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr double Margin = 10; // millimetres
// Text heights are in tenths of a millimetre: 10 points are about 3.53 mm, hence 35. Margin is in
// whole millimetres, as pageLayout passes it on.
constexpr int TextHeight = 35; // 10 points
constexpr int NetPayHeight = 42; // 12 points
constexpr int TitleHeight = 53; // 15 points
constexpr double TitleRoom = 110;
constexpr double MaxRowHeight = 110;
constexpr int Rows = 4;    // the employee, two of items, the net pay
constexpr int Columns = 4; // fields across a row
// The order matters: paintSlip uses one index for these columns, for PayCaptions::Items and for
// the texts given to ComputeNetPay, and its loop counts on eight entries.
const QStringList ItemColumns{QStringLiteral("底薪"), QStringLiteral("加班费"), QStringLiteral("补贴"),
                              QStringLiteral("房贴"), QStringLiteral("奖金"), QStringLiteral("其它"),
                              QStringLiteral("养老金"), QStringLiteral("医疗保险")};

QPen Pen(double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(Qt::black);
    pen.setWidthF(width);
    pen.setStyle(style);
    return pen;
}

// A field of the slip: its caption, then its value.
void PaintField(QPainter &painter, const QRectF &cell, const QString &caption, const QString &value, bool amount)
{
    painter.setPen(Pen(1.5));
    painter.drawRect(cell);
    const QRectF inside = cell.adjusted(15, 0, -15, 0);
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, caption);
    // Measured in the painter's current font, so the caller sets the font first. The value gets
    // the width the caption leaves, and a longer one is cut with an ellipsis.
    const double captionWidth = painter.fontMetrics().horizontalAdvance(caption);
    const QRectF valueRoom = inside.adjusted(captionWidth + 10, 0, 0, 0);
    const QString shown = painter.fontMetrics().elidedText(value, Qt::ElideRight, int(valueRoom.width()));
    painter.drawText(valueRoom, (amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, shown);
}

} // namespace

PayslipDocument::PayslipDocument(GridSource &source, Layout layout, const QString &company)
    : rows_(source), layout_(layout),
      title_(company.isEmpty() ? QStringLiteral("工资条") : company + QStringLiteral(" 工资条"))
{
    for (const QString &item : ItemColumns)
        itemColumns_ << rows_.column(item);
    code_ = rows_.column(QStringLiteral("员工编号"));
    name_ = rows_.column(QStringLiteral("员工姓名"));
    department_ = rows_.column(QStringLiteral("所在部门"));
    date_ = rows_.column(QStringLiteral("计发时间"));
}

int PayslipDocument::slipsPerPage() const
{
    switch (layout_) {
    case Layout::ThreeToA4:
        return 3;
    case Layout::TwoToA4:
        return 2;
    case Layout::OneToA5:
        break;
    }
    return 1;
}

QPageLayout PayslipDocument::pageLayout() const
{
    const bool a5 = layout_ == Layout::OneToA5;
    return QPageLayout(QPageSize(a5 ? QPageSize::A5 : QPageSize::A4),
                       a5 ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(Margin, Margin, Margin, Margin),
                       QPageLayout::Millimeter);
}

// Rounds up: 7 rows at three to a page give (7 + 2) / 3 = 3 pages. No rows would give 0, which is
// raised to one blank page.
int PayslipDocument::layOut(const QSizeF &area)
{
    area_ = area;
    const int per = slipsPerPage();
    pages_ = std::max(1, (rows_.count() + per - 1) / per);
    return pages_;
}

void PayslipDocument::paintPage(QPainter &painter, int page)
{
    const int per = slipsPerPage();
    const double slotHeight = area_.height() / per;
    const int first = page * per;
    // The last page may be short: with 7 rows at three to a page, page 2 runs from row 6 up to 7
    // and holds one slip.
    const int last = std::min(rows_.count(), first + per);
    for (int r = first; r < last; ++r) {
        const double top = (r - first) * slotHeight;
        paintSlip(painter, QRectF(0, top, area_.width(), slotHeight), rows_.row(r));
        // No line follows the page's last slot, whose edge is the paper's. The test goes by slot,
        // so a lone slip on a short page still gets its cut line.
        if (r - first < per - 1) {
            painter.setPen(Pen(2, Qt::DashLine));
            painter.drawLine(QPointF(0, top + slotHeight), QPointF(area_.width(), top + slotHeight));
        }
    }
}

void PayslipDocument::paintSlip(QPainter &painter, const QRectF &slot, const QStringList &row) const
{
    // The slip stands in the middle of its slot, away from the cut lines.
    const double rowHeight = std::min(MaxRowHeight, (slot.height() - TitleRoom - 80) / Rows);
    // In a slot 900 high the rows would be (900 - 110 - 80) / 4 = 177.5, capped at 110, so the
    // slip is 550 high and starts 175 down. When the cap does not bind, the 80 leaves 40 above and
    // below.
    const double height = TitleRoom + Rows * rowHeight;
    const double top = slot.top() + std::max(0.0, (slot.height() - height) / 2);
    const double width = slot.width();

    painter.setPen(Qt::black);
    painter.setFont(PrintFont(TitleHeight));
    painter.drawText(QRectF(0, top, width, TitleRoom - 20), Qt::AlignHCenter | Qt::AlignVCenter, title_);

    painter.setFont(PrintFont(TextHeight));
    const double cellWidth = width / Columns;
    auto cell = [&](int line, int column, int span = 1) {
        return QRectF(column * cellWidth, top + TitleRoom + line * rowHeight, span * cellWidth, rowHeight);
    };
    // QStringList::value gives an empty text for a position outside the row, so such a field is
    // painted blank.
    PaintField(painter, cell(0, 0), PayCaptions::Code, row.value(code_), false);
    PaintField(painter, cell(0, 1), PayCaptions::Name, row.value(name_), false);
    PaintField(painter, cell(0, 2), PayCaptions::Department, row.value(department_), false);
    PaintField(painter, cell(0, 3), PayCaptions::PayDate, row.value(date_), false);

    PayItemTexts items;
    for (int i = 0; i < 8; ++i) {
        items[i] = row.value(itemColumns_[i]);
        PaintField(painter, cell(1 + i / Columns, i % Columns), PayCaptions::Items[i], items[i], true);
    }
    // The net pay as the pay windows show it: worked out from the items.
    painter.setFont(PrintFont(NetPayHeight));
    PaintField(painter, cell(3, 0, Columns), PayCaptions::NetPay, ComputeNetPay(items), true);
}
