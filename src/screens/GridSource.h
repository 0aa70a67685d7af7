#pragma once

#include "platform/Statement.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class Connection;

// One row of a read as the engine holds it, valid only inside the visit;
// without a statement, a row whose every cell is empty.
class SourceRow {
public:
    SourceRow(const Statement *statement, int firstColumn) : statement_(statement), first_(firstColumn) {}
    CellValue cell(int column) const { return statement_ ? statement_->cell(first_ + column) : CellValue(); }

private:
    const Statement *statement_;
    int first_;
};

// What a read-only grid or list shows, owned by it: the rows of one table,
// all of them (Table) or those a fixed condition selects (Query), as they
// stood at the last refresh, read lazily in chunks, the count known.
//
// The source reads through a read-only connection of its own on the book's
// file. Each refresh ends its read transaction and begins the next, whose
// first read fixes the picture: in WAL mode the rows stay as they were at
// the refresh, also those read later, while other connections write. The
// price: the file's checkpoints cannot pass a picture still held, so the
// write-ahead log grows while a grid that is shown goes unrefreshed (it
// lets go of its picture while hidden; see release()). No statement stays
// stepping between calls. A file not in WAL mode is read without a held
// picture, so that no writer waits on a grid.
//
// A table's rows come in rowid order and are read by rowid keyset, never by
// OFFSET: the places of the chunks read are remembered by position until
// the book changes (at most MaxPlaces of them), and a stretch between two
// known places whose rowids have no gap is reckoned without reading (a
// table without deletions is one such stretch). A jump into a stretch with
// gaps reads rowids from the nearest known place.
// A query's rows come in the engine's order. Where that is rowid order
// (Connection::selectsInRowidOrder), they are read as a table's are, the
// condition in every statement, and a jump reads rowids from the nearer
// known place, before or after it (the result's ends are read at the first
// jump, so a jump near the end reads back from there). Otherwise the source
// counts the result, keeps its rowids (8 bytes a row) as far as they have
// been needed, and reads the values by rowid in the same picture.
//
// Where a round trip is saved so (a server book), a result's first screen
// (and a table's ends) are read along with its count, in its picture, and
// the screen taken when its columns are the ones shown.
//
// NewestFirst turns the order round to the rowids falling, the last added
// row first (a log read from its end); such a result keeps its rowids.
//
// A picture that went with its connection (a server restarted) is taken
// anew by the next read, on a new connection, and the next
// refreshIfChanged() tells it as a change.
//
// Headings are the column names; values come as DisplayText. Every failure
// throws DbError.
class GridSource {
public:
    enum class Order { Engine, NewestFirst };
    static constexpr int MaxPlaces = 4096;

    // Every row of the table, every column (or those named) in table order.
    static std::unique_ptr<GridSource> Table(const Connection &book, const QString &table,
                                             const QStringList &columns = {});
    // The rows of the table that `where` selects ("?" placeholders take
    // `parameters` in order; empty: every row), in the engine's order.
    static std::unique_ptr<GridSource> Query(const Connection &book, const QString &table, const QString &where,
                                             const QVariantList &parameters, const QStringList &columns = {},
                                             Order order = Order::Engine);
    ~GridSource();
    GridSource(const GridSource &) = delete;
    GridSource &operator=(const GridSource &) = delete;

    // Takes a new picture of the book and counts its rows.
    void refresh();
    // Takes a new picture of a whole table whose rows were counted just now
    // elsewhere, with nothing changed since: only the ends are read.
    void refreshKnowingCount(int count);
    // Takes a new picture; when anything was committed to the book since the
    // last one, counts again and returns true. Unchanged costs microseconds
    // and reads no row.
    bool refreshIfChanged();
    // refreshIfChanged in two steps, for a count taken off the window's
    // thread: beginRefresh takes the new picture and tells whether the book
    // changed (microseconds); then countNow, on any one thread at a time,
    // counts in that picture. Between the two nothing else reads the source.
    bool beginRefresh();
    void countNow();
    // At most how many rows a count of a whole table can find, from its
    // rowid range (two index lookups, microseconds); -1 for a query's
    // result, whose bound is not known without counting.
    qint64 countBound();
    // Lets go of the picture until the next refresh, so checkpoints pass it.
    void release();

    const QString &table() const;
    int rowCount() const;
    int columnCount() const;
    const QString &columnName(int column) const;
    // The rows from first on, at most `count` of them, as at the refresh.
    std::vector<QStringList> readRows(int first, int count);
    // The position of the row with this rowid among the rows, -1 when it is
    // not one of them. In a table's stretch without gaps it is reckoned;
    // otherwise counted from the nearest known place, which is then known.
    int positionOf(qint64 rowid);
    int placesKept() const;
    // The same rows handed over one by one without a conversion, for an
    // export; returns how many there were (fewer than asked only where a
    // file read without a held picture lost rows at the end). A picture lost
    // with its connection is not taken anew here: the rows would come from
    // two pictures.
    using RowVisitor = std::function<void(const SourceRow &)>;
    int visitRows(int first, int count, const RowVisitor &visit);

private:
    struct State;
    explicit GridSource(std::unique_ptr<State> state);
    qint64 rowidAt(int position);
    qint64 walk(Statement &rowids, int reached, qint64 rowid, int direction);
    void countInRowidOrder();
    qint64 knownEnd(bool last);
    void collectRowids();
    void collectUpTo(int needed);
    static constexpr int FirstCollected = 256;
    int visitInRowidOrder(int first, int count, const RowVisitor &visit);
    int visitCollectedRows(int first, int count, const RowVisitor &visit);

    std::unique_ptr<State> d;
};
