#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QStringList>

class QPainter;

// A ruled table on a printed page, in the units of PrintDocument: a heading
// row (the headings may break into lines), then rows of one line each. A
// text too long for its cell ends in "…"; line breaks in it read as blanks.
struct PrintTable {
    QStringList headings;
    QList<double> widths;
    QList<bool> alignRight; // numbers stand at the right of their cells
    double headingHeight = 0;
    double rowHeight = 0;
    QFont font;
    QFont headingFont;

    double width() const;
    void paintHeading(QPainter &painter, const QPointF &topLeft) const;
    void paintRow(QPainter &painter, const QPointF &topLeft, const QStringList &texts) const;
};

// The padding at each side of a cell's text.
inline constexpr double CellPadding = 12;

// The parts of every printed page beside its table: a title at the top, and
// at the bottom the day it was printed and its page number.
namespace PrintPage {

inline constexpr int TextHeight = 32;  // 9 points
inline constexpr int TitleHeight = 46; // 13 points
inline constexpr double HeaderHeight = 120;
inline constexpr double FooterHeight = 60;

void PaintTitle(QPainter &painter, double width, const QString &title, const QString &subtitle = {});
void PaintFooter(QPainter &painter, const QSizeF &area, int page, int pages);

} // namespace PrintPage
