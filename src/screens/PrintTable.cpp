/*
 * Draws the parts of a printed page with a QPainter: a table's heading and rows, the page title
 * and the footer. The caller chooses where the heading and each row go; both walk the same widths
 * from their left edge, so their columns line up when they start at the same x. Each painting
 * function sets the pen and font it needs, so they do not depend on the order of calls.
 */
#include "screens/PrintTable.h"

#include "platform/Platform.h"
#include "screens/PrintDocument.h"

#include <QPainter>
#include <numeric>

namespace {

QString OneLine(QString text)
{
    for (QChar &ch : text)
        if (ch == u'\n' || ch == u'\r' || ch == u'\t')
            ch = u' ';
    return text;
}

QPen RulePen()
{
    QPen pen(Qt::black);
    pen.setWidthF(1.5);
    return pen;
}

} // namespace

double PrintTable::width() const
{
    return std::accumulate(widths.begin(), widths.end(), 0.0);
}

void PrintTable::paintHeading(QPainter &painter, const QPointF &topLeft) const
{
    painter.setFont(headingFont);
    painter.setPen(RulePen());
    double x = topLeft.x();
    // The columns follow widths: a missing heading leaves an empty cell, a surplus one is not
    // drawn.
    for (int c = 0; c < widths.size(); ++c) {
        const QRectF cell(x, topLeft.y(), widths[c], headingHeight);
        painter.fillRect(cell, QColor(235, 235, 235));
        painter.drawRect(cell);
        // Headings get half the padding of row texts, which leaves more room for wrapping: a
        // column 200 wide gives a heading 188 units and a row text 176.
        painter.drawText(cell.adjusted(CellPadding / 2, 0, -CellPadding / 2, 0),
                         Qt::AlignCenter | Qt::TextWordWrap, headings.value(c));
        x += widths[c];
    }
}

void PrintTable::paintRow(QPainter &painter, const QPointF &topLeft, const QStringList &texts) const
{
    painter.setFont(font);
    painter.setPen(RulePen());
    const QFontMetricsF metrics = painter.fontMetrics();
    double x = topLeft.x();
    for (int c = 0; c < widths.size(); ++c) {
        const QRectF cell(x, topLeft.y(), widths[c], rowHeight);
        painter.drawRect(cell);
        const QRectF inside = cell.adjusted(CellPadding, 0, -CellPadding, 0);
        // Line breaks become blanks before the text is measured, so the width tested is that of
        // the one line drawn.
        const QString text = metrics.elidedText(OneLine(texts.value(c)), Qt::ElideRight, inside.width());
        painter.drawText(inside, Qt::AlignVCenter | (alignRight.value(c) ? Qt::AlignRight : Qt::AlignLeft), text);
        x += widths[c];
    }
}

namespace PrintPage {

void PaintTitle(QPainter &painter, double width, const QString &title, const QString &subtitle)
{
    painter.setPen(Qt::black);
    painter.setFont(PrintFont(TitleHeight));
    painter.drawText(QRectF(0, 0, width, TitleHeight * 1.4), Qt::AlignHCenter | Qt::AlignTop, title);
    if (subtitle.isEmpty())
        return;
    painter.setFont(PrintFont(TextHeight));
    // The box starts under the title at 46 * 1.4 = 64.4 and is 120 - 64.4 - 10 = 45.6 high, so the
    // subtitle ends 10 units above HeaderHeight.
    painter.drawText(QRectF(0, TitleHeight * 1.4, width, HeaderHeight - TitleHeight * 1.4 - 10),
                     Qt::AlignLeft | Qt::AlignBottom, subtitle);
}

void PaintFooter(QPainter &painter, const QSizeF &area, int page, int pages)
{
    painter.setPen(Qt::black);
    painter.setFont(PrintFont(TextHeight));
    const QRectF line(0, area.height() - FooterHeight + 20, area.width(), FooterHeight - 20);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("打印日期：") + Today().toString(QStringLiteral("yyyy-MM-dd")));
    // Pages count from 0 in the code and from 1 on paper: page 0 of 3 prints as 1 of 3.
    painter.drawText(line, Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(pages));
}

} // namespace PrintPage
