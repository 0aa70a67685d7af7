#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class Connection;
class Statement;

enum class LockKind { ReadOnly, Pessimistic, Optimistic };

// What a recordset holds: the rows of one table, all of them (a table
// recordset) or those a fixed condition selects (a query recordset). The
// condition is program text with "?" placeholders; every value an
// operator typed goes in through `parameters`, never into the text.
struct RecordSource {
    QString table;
    QStringList columns; // empty: every column, in table order
    QString where;       // empty: every row
    QVariantList parameters;

    static RecordSource Table(const QString &table);
    static RecordSource Query(const QString &table, const QStringList &columns, const QString &where,
                              const QVariantList &parameters);
};

// A set of rows with one current row, read and written by column position.
// Every failure throws DbError.
//
// Membership: a table recordset holds the rows present at open (those with a
// rowid up to the largest one then), plus the rows it adds, at the end, minus
// the rows it deletes; rows others add later get larger rowids and stay out.
// Opening costs the count and the rowid range; rowids are read in chunks as
// positions are asked for (a stretch whose rowids have no gaps needs no
// reading). A row another connection deleted leaves the membership when the
// recordset reaches it: moving onto it shows the next row instead, and the
// count drops then. A rowid the engine hands out again (only after the rows
// with the largest rowids were deleted) counts as the row it replaced. A
// query recordset reads its rowids at open, in the order Connection::selectedRowidsSql gives.
//
// Values are read by rowid when a row becomes current and kept: a change or
// delete is checked against them (see update()).
//
// Moving to another row, opening an addition or closing drops a pending
// addition or change, as cancelUpdate() does.
//
// The recordset refuses to work on once its connection was closed or
// reopened (the connection's generation no longer matches): it drops its
// statements and throws DbError::NotAllowed. The connection must outlive it.
class Recordset {
public:
    enum class EditMode { None, Editing, Adding };

    Recordset();
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    void open(const RecordSource &source, Connection &connection, LockKind lock);
    void openTable(const QString &table, Connection &connection, LockKind lock);
    bool isOpen() const;
    void close();

    int recordCount() const;
    void moveFirst();
    void moveNext();
    // Makes the row at `position` current; recordCount() moves to the end.
    void move(int position);
    bool eof() const;
    // Position of the current row in the membership, or -1 at end or on a
    // pending addition.
    int position() const;

    int fieldCount() const;
    QString fieldName(int position) const;
    int fieldPosition(const QString &name) const;

    QVariant field(int position) const;
    QVariant field(const QString &name) const;
    // Starts a change of the current row if none is pending. A text that is
    // not a number, the empty text included, is refused at once for a
    // numeric column (of kind Number where the table is declared, see
    // DeclareBookTables) with DbError::TypeMismatch.
    void setField(int position, const QVariant &value);
    void setField(const QString &name, const QVariant &value);

    void addNew();
    // Stores the pending addition or change in one transaction. A change is
    // stored only while the row still holds every value this recordset read
    // (otherwise DbError::RowChanged); a book whose write lock another
    // connection holds past the busy timeout fails with DbError::isBusy().
    // On any failure nothing is written and the pending row stays, so the
    // caller can cancel, correct or retry it. After a RowChanged refusal of a
    // change or delete, every change of that row is refused likewise until
    // the caller reads its fields again (and so shows the other user's
    // values) or moves: a retry, or a new change after cancelUpdate, never
    // stores values from the screen over the row as it is now.
    void update();
    void cancelUpdate();
    EditMode editMode() const;
    // The current row as this recordset last read it, without reading it
    // anew: what a pending change started from, or what a refused delete was
    // checked against (so, after a RowChanged refusal, what tells the other
    // user's change). Empty on a pending addition or without a current row.
    QVariantList valuesAsRead() const;
    // Deletes the current row under the same check as a change: refused
    // with DbError::RowChanged when the row is no longer as read.
    void deleteCurrent();

    // For grids: the rowids of the membership (reads every unread chunk the
    // first time), and the values of one row.
    const std::vector<qint64> &rowids() const;
    QVariantList readRow(qint64 rowid) const;
    Connection &connection() const;

private:
    struct State;
    std::unique_ptr<State> d;
};
