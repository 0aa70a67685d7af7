#pragma once

#include "screens/PrintDocument.h"
#include "screens/PrintTable.h"
#include "screens/SourceRows.h"

#include <QList>

class GridSource;

// A grid as a printed table: every column headed by its name, over as many
// pages as it needs. Columns that do not fit across a page go on the pages
// that follow, the headings repeated on each; the pages of one stretch of
// rows come together, so that they can be laid side by side.
class GridTableDocument : public PrintDocument {
public:
    // Measures the columns on the first rows. Throws DbError.
    GridTableDocument(GridSource &source, const QString &title);

    QPageLayout pageLayout() const override;
    int layOut(const QSizeF &area) override;
    void paintPage(QPainter &painter, int page) override;

private:
    SourceRows rows_;
    QString title_;
    QList<double> widths_; // each column's wish
    QList<bool> numbers_;
    QSizeF area_;
    QList<PrintTable> groups_; // the columns of each page across
    QList<QList<int>> groupColumns_;
    int rowsPerPage_ = 1;
    int pages_ = 1;
};
