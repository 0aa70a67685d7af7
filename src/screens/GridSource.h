#pragma once

#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class Connection;
class Statement;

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
// the book changes, and a stretch between two known places whose rowids
// have no gap is reckoned without reading (a table without deletions is one
// such stretch). A jump into a stretch with gaps reads rowids from the
// nearest known place.
// A query's rows come in the engine's order. Where that is rowid order
// (Connection::selectsInRowidOrder), they are read as a table's are, the
// condition in every statement, and a jump reads rowids from the nearer
// known place, before or after it (the result's ends are read at the first
// jump, so a jump near the end reads back from there). Otherwise the source
// keeps the result's rowids (8 bytes a row) and reads the values by rowid in
// the same picture.
//
// NewestFirst turns the order round to the rowids falling, the last added
// row first (a log read from its end); reading and jumping cost the same.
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
    // Takes a new picture; when anything was committed to the book since the
    // last one, counts again and returns true. Unchanged costs microseconds
    // and reads no row.
    bool refreshIfChanged();
    // Lets go of the picture until the next refresh, so checkpoints pass it.
    void release();

    const QString &table() const;
    int rowCount() const;
    int columnCount() const;
    const QString &columnName(int column) const;
    // The rows from first on, at most `count` of them, as at the refresh.
    std::vector<QStringList> readRows(int first, int count);

private:
    struct State;
    explicit GridSource(std::unique_ptr<State> state);
    std::vector<QStringList> readInPicture(int first, int count);
    qint64 rowidAt(int position);
    qint64 walk(Statement &rowids, int reached, qint64 rowid, int direction);
    void countInRowidOrder();
    qint64 knownEnd(bool last);
    void collectRowids();
    std::vector<QStringList> readInRowidOrder(int first, int count);
    std::vector<QStringList> readCollectedRows(int first, int count);

    std::unique_ptr<State> d;
};
