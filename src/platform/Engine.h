#pragma once

#include "platform/BookLocation.h"
#include "platform/ChangeLog.h"
#include "platform/Statement.h"
#include "platform/TableDeclaration.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// What the database layer asks of an engine. Connection and Statement are
// the only users; nothing above platform sees which engine is behind them.

class EngineStatement {
public:
    virtual ~EngineStatement() = default;
    virtual void bind(int position, const QVariant &value) = 0; // counts from 1
    // Steps once; true while a row is available.
    virtual bool step() = 0;
    // Runs a statement that returns no rows; the rows it changed.
    virtual qint64 execute() = 0;
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    // A result column's name, as the engine gives it.
    virtual QString columnName(int column) const = 0;
    // Sends the statement, bound as it is, along with the next statement run
    // on its connection, in that one's round trip; false where the engine
    // has no round trip to save (the statement then runs when first stepped).
    virtual bool sendWithNextRead() { return false; }
    virtual QVariant value(int column) const = 0;
    virtual qint64 int64(int column) const = 0;
    virtual CellValue cell(int column) const = 0;
};

struct EngineColumn {
    QString name;
    QString createdType; // upper case, as the table was created
};

// Rows written per table as this connection counts them; see TableChanges.
struct EngineTableCounts {
    qint64 run = 0;
    qint64 otherConnections = 0;
    qint64 schema = 0;
    qint64 writes = 0;
    qint64 deletions = 0;
};

class EngineConnection {
public:
    enum class Mode { OpenExisting, CreateNew, ReadOnly };

    virtual ~EngineConnection() = default;
    virtual const BookLocation &location() const = 0;
    virtual bool readOnly() const = 0;
    virtual std::unique_ptr<EngineStatement> prepare(const QString &sql) = 0;
    // The rowids of the rows `where` selects, in the order a query's rows
    // are shown: the file engine's plan order (its index order), or, on a
    // server, whose plans would move a changed row, the rowid order.
    virtual QString selectedRowidsSql(const QString &quotedTable, const QString &where) const = 0;
    // Whether selectedRowidsSql gives the rows in rowid order.
    virtual bool selectsInRowidOrder() const = 0;
    // Whether a read sent along with the next one saves a round trip
    // (Statement::sendWithNextRead).
    virtual bool sendsReadsTogether() const { return false; }
    // How a write's log rows are bound (ChangeLogInsertSql).
    virtual LogRowsForm logRowsForm() const = 0;
    // The comparison that takes two missing values as the same, spaced.
    virtual QString sameValueOperator() const = 0;
    virtual void execute(const QString &sql) = 0;
    // The key of the row the last insert on this connection added.
    virtual qint64 lastInsertedKey() = 0;
    // The table's columns in order, the hidden key never among them; empty
    // when there is no such table.
    virtual std::vector<EngineColumn> tableColumns(const QString &table) = 0;
    // The next read may bring the table's columns along, for the next
    // tableColumns of that table in the same picture.
    virtual void readColumnsWithNextRead(const QString &table) = 0;
    virtual QStringList tableNames() = 0;
    // The statements that create these tables in an empty book.
    virtual QStringList createStatements(const std::vector<TableSpec> &tables) = 0;
    // The statements that add one more table to a book made by them.
    virtual QStringList addTableStatements(const TableSpec &table) = 0;

    // A write: begun holding the book's one write lock (waiting a bounded
    // time for it), so a busy book fails at the start and not halfway.
    virtual void beginWrite() = 0;
    virtual void setLockWait(int milliseconds) = 0;
    virtual void commit() = 0;
    // Runs `last`, a statement of this connection that returns no rows, as
    // the write's last statement and commits; the rows it changed. A server
    // gets both in one message. Fails as execute() or commit() would, and a
    // connection lost before both were answered as a commit's.
    virtual qint64 executeAndCommit(EngineStatement &last) = 0;
    virtual void rollback() = 0;

    // A reader's consistent picture of the book, held until ended. Engines
    // whose readers would stop writers do not hold one (holdsPictures()).
    virtual bool holdsPictures() = 0;
    virtual void beginPicture() = 0;
    virtual void endPicture() = 0;
    // Moves whenever a commit may have changed what a new picture shows.
    virtual qint64 commitsSeen() = 0;

    virtual EngineTableCounts tableCounts(const QString &table) = 0;
    // Hands the text of every statement run from now on to `trace`; an
    // empty one stops the tracing.
    using Trace = std::function<void(const QString &)>;
    virtual void setTrace(Trace trace) = 0;
    // Bounded upkeep before closing (the planner's statistics).
    virtual void upkeepBeforeClose() = 0;
};

std::unique_ptr<EngineConnection> OpenSqliteEngine(const QString &path, EngineConnection::Mode mode);
std::unique_ptr<EngineConnection> OpenServerEngine(const QString &conninfo, EngineConnection::Mode mode);
