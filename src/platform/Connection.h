#pragma once

#include "platform/BookLocation.h"
#include "platform/ChangeLog.h"
#include "platform/TableChanges.h"
#include "platform/TableDeclaration.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class EngineConnection;
class Statement;
struct EngineColumn;

// The one connection to a book: a database file, or a database on a server.
// The program opens an existing book only; creating one is the database
// tool's job.
class Connection {
public:
    // ReadOnly: a reader beside the program's connection (a grid's own
    // picture of the book); it changes nothing in the book's settings.
    enum class Mode { OpenExisting, CreateNew, ReadOnly };

    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Throws DbError with the engine's number and text when the book is
    // missing, unreadable, unreachable or not a database.
    void open(const BookLocation &book, Mode mode = Mode::OpenExisting);
    void open(const QString &path, Mode mode = Mode::OpenExisting) { open(BookLocation::File(path), mode); }
    // Opens the book the other connection has open, read-only.
    void openReadOnlyBeside(const Connection &other);
    // Before closing, refreshes the planner's statistics of the tables this
    // connection used where they are missing or out of date (bounded work).
    void close();
    bool isOpen() const { return engine_ != nullptr; }
    // A number of its own for each opening, 0 while closed: what was
    // prepared on the connection is valid only while this stays the same.
    std::uint64_t generation() const { return generation_; }
    const BookLocation &location() const;

    void execute(const QString &sql);
    // How long a write waits for a lock another connection holds before it
    // fails as busy (5 seconds unless set).
    void setLockWait(int milliseconds);
    // The key of the row the last insert through this connection added.
    qint64 lastInsertedKey() const;
    // The table's column names in order; empty when there is no such table.
    QStringList columnNames(const QString &table) const;
    std::vector<EngineColumn> columns(const QString &table) const;
    // Lets the next read bring the table's columns along where the engine
    // can (a server, in the same round trip), for the next columns(table).
    void readColumnsWithNextRead(const QString &table) const;
    QStringList tableNames() const;
    // The query that gives the rowids of the rows `where` selects, in the
    // order the program shows a query's rows.
    QString selectedRowidsSql(const QString &table, const QString &where) const;
    // Whether those rowids come in rowid order, so that a query's rows can be
    // read in rowid keyset chunks as a table's are.
    bool selectsInRowidOrder() const;
    // Whether a read sent along with the next one saves a round trip (a
    // server book): see Statement::sendWithNextRead.
    bool sendsReadsTogether() const;
    // How this engine takes a write's log rows (ChangeLogInsertSql).
    LogRowsForm logRowsForm() const;
    // Creates the tables in an empty book (in the caller's transaction).
    void createTables(const std::vector<TableSpec> &tables);
    // Adds one table to a book that has the others (in the caller's transaction).
    void addTable(const TableSpec &table);

    // Who the change log names for what this connection stores: the
    // signed-in user, set at sign-in; empty until then and after closing.
    void setActor(const QString &actor) { actor_ = actor; }
    const QString &actor() const { return actor_; }

    // A consistent picture of the book for a reader, held until ended or
    // begun anew; false when the engine keeps none (each read then sees the
    // book as it is).
    bool holdsPictures() const;
    void beginPicture();
    void endPicture();
    // Moves whenever a commit may have changed what a new picture shows.
    qint64 commitsSeen() const;

    // A table's row count and rowid range as last found through this
    // connection, with the table's stamp then. Equal stamps mean the same
    // rows, so a table opened again unchanged is not counted again (a
    // million rows take some 10 ms to count).
    struct TableExtent {
        qint64 count = 0;
        qint64 lowestRowid = 0;
        qint64 highestRowid = 0;
    };
    std::optional<TableExtent> knownExtent(const QString &table, const TableStamp &now) const;
    void rememberExtent(const QString &table, const TableStamp &at, const TableExtent &extent);

    // The engine behind, for the database layer's own use.
    EngineConnection &engine() const;

private:
    friend class WriteTransaction;

    std::unique_ptr<EngineConnection> engine_;
    std::uint64_t generation_ = 0;
    int writeDepth_ = 0;
    QString actor_;
    QHash<QString, std::pair<TableStamp, TableExtent>> extents_;
};

// A write is one transaction: rolled back unless commit() was reached, so a
// refused store leaves nothing half-written. It starts by taking the book's
// write lock, waiting a bounded time for it (DbError::isBusy() past that).
// One begun while another is open on the connection is part of it: a rule
// read under the outer one's lock holds for the writes made inside, and only
// the outermost commits or rolls back.
class WriteTransaction {
public:
    explicit WriteTransaction(Connection &connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;
    void commit();
    // Runs `last`, a statement that returns no rows, as the write's last
    // statement and commits (on a server in one round trip); the rows it
    // changed. Inside an outer transaction it only runs `last`.
    qint64 commitAfter(Statement &last);

private:
    Connection &connection_;
    bool outermost_;
    bool done_ = false;
};
