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
// Membership is fixed at open as a list of rowids; values are read by rowid
// when a row becomes current, so opening a large table costs a list of
// integers. Rows this recordset adds join the end; deleted rows leave it.
// Every failure throws DbError.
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
    // numeric column with DbError::TypeMismatch.
    void setField(int position, const QVariant &value);
    void setField(const QString &name, const QVariant &value);

    void addNew();
    // Stores the pending addition or change in one transaction. A change is
    // stored only while the row still holds every value this recordset read
    // (otherwise DbError::RowChanged); a book whose write lock another
    // connection holds past the busy timeout fails with DbError::isBusy().
    // On any failure nothing is written and the pending row stays, so the
    // caller can cancel, correct or retry it.
    void update();
    void cancelUpdate();
    EditMode editMode() const;
    // Deletes the current row under the same check as a change: refused
    // with DbError::RowChanged when the row is no longer as read.
    void deleteCurrent();

    // For grids: the rowids of the membership, and the values of one row.
    const std::vector<qint64> &rowids() const;
    QVariantList readRow(qint64 rowid) const;
    Connection &connection() const;

private:
    struct State;
    std::unique_ptr<State> d;
};
