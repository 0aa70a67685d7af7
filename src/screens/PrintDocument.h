#pragma once

#include <QFont>
#include <QPageLayout>
#include <QSizeF>

class QPainter;

// Something a print job puts on paper or into a PDF: pages of one size,
// painted one by one in order. Pages are laid out in tenths of a millimetre
// from the top left of the page's printable area.
class PrintDocument {
public:
    static constexpr double UnitsPerMm = 10;

    virtual ~PrintDocument() = default;

    // The page the document is designed for; the operator may choose another
    // in the preview, on which it is laid out anew.
    virtual QPageLayout pageLayout() const = 0;
    // A pass over the rows that the layout needs first, in steps short
    // enough to keep the window answering; none once it has been made.
    virtual int preparationSteps() const { return 0; }
    virtual void prepare(int /*step*/) {}
    // Lays the pages out in a printable area of that size and returns their
    // number, at least 1. Throws DbError.
    virtual int layOut(const QSizeF &area) = 0;
    // Paints one page; after a layOut, pages come in order from 0. Throws
    // DbError.
    virtual void paintPage(QPainter &painter, int page) = 0;
};

// The font of printed text, `height` units high: a simplified-Chinese font
// first, whose characters a PDF keeps as the same characters, so the text
// can be searched and copied (with some CJK fonts Qt writes 工 and 月 as
// Kangxi radicals). It has no bold face, and the one Qt makes up smears in
// the preview: what stands out is larger instead.
QFont PrintFont(int height);
