#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <string>
#include <vector>

class QTableView;
class RawStatement;
struct sqlite3;

// The least any program showing a grid's rows must draw: each visible
// cell's text once, at the cell's place, in the grid's font, onto an image
// the size of the grid's viewport. Each grid column is matched to its
// column of the table's raw `SELECT *` by its heading (the column's name).
class DrawnCells {
public:
    DrawnCells(const QTableView &grid, sqlite3 *db, const std::string &table);

    // Steps the statement (a `SELECT *` of the table) through its rows,
    // drawing those that stand in view.
    void draw(RawStatement &rows);
    std::size_t rowsInView() const { return cells_.size(); }
    std::size_t columnsInView() const { return cells_.empty() ? 0 : cells_.front().size(); }

private:
    struct Cell {
        QRect rect;
        int rawColumn;
    };
    std::vector<std::vector<Cell>> cells_;
    QImage canvas_;
    QFont font_;
};
