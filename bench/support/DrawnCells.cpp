/*
 * Works out once, in the constructor, which cells of a grid are in view and which raw column each
 * one shows, so that drawing needs no lookups in the model. The draw step then walks a prepared
 * statement and paints text at the stored rectangles. Row n of the statement lands in row n of the
 * grid, so both must keep the same order.
 */
#include "DrawnCells.h"

#include "BenchFail.h"
#include "RawDatabase.h"

#include <QHash>
#include <QPainter>
#include <QTableView>
#include <sqlite3.h>

DrawnCells::DrawnCells(const QTableView &grid, sqlite3 *db, const std::string &table)
    : canvas_(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied), font_(grid.font())
{
    // LIMIT 0 gives the column names without reading a row.
    RawStatement names(db, ("SELECT * FROM " + table + " LIMIT 0").c_str());
    QHash<QString, int> rawColumns;
    for (int c = 0; c < sqlite3_column_count(names.handle()); ++c)
        rawColumns.insert(QString::fromUtf8(sqlite3_column_name(names.handle(), c)), c);
    const int lastRow = grid.rowAt(grid.viewport()->height() - 1);
    const int lastColumn = grid.columnAt(grid.viewport()->width() - 1);
    // rowAt gives -1 when the viewport reaches below the last row, and then the whole model is in
    // view. If the last pixel falls in row 19, 20 rows are kept.
    const int rows = lastRow >= 0 ? lastRow + 1 : grid.model()->rowCount();
    const int columns = lastColumn >= 0 ? lastColumn + 1 : grid.model()->columnCount();
    cells_.resize(std::size_t(rows));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const QString name = grid.model()->headerData(column, Qt::Horizontal).toString();
            if (!rawColumns.contains(name))
                Fail(QStringLiteral("the grid's column %1 is not a column of %2")
                         .arg(name, QString::fromStdString(table)));
            cells_[std::size_t(row)].push_back(
                {grid.visualRect(grid.model()->index(row, column)), rawColumns.value(name)});
        }
}

void DrawnCells::draw(RawStatement &rows)
{
    canvas_.fill(Qt::white);
    QPainter painter(&canvas_);
    painter.setFont(font_);
    for (std::size_t row = 0; rows.step(); ++row) {
        // Rows past the view are still stepped, so the whole result is read.
        if (row >= cells_.size())
            continue;
        for (const Cell &cell : cells_[row]) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(rows.handle(), cell.rawColumn));
            painter.drawText(cell.rect.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromUtf8(text ? text : ""));
        }
    }
}
