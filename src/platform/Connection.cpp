/*
 * Owns the engine behind an open book and forwards requests to it, adding what belongs to one
 * opening: a generation number, the actor and the remembered table extents. Requests reach the
 * engine through engine(), which throws while the connection is closed. WriteTransaction shares
 * the connection's write depth, so nested writes join the outermost one, which alone begins,
 * commits or rolls back on the engine.
 */
#include "platform/Connection.h"

#include "platform/DbError.h"
#include "platform/Engine.h"
#include "platform/SqlIdentifier.h"
#include "platform/Statement.h"

#include <atomic>

namespace {
// Readers open on other threads too (the counts made while signing in).
std::atomic<std::uint64_t> Openings = 0;

EngineConnection::Mode EngineMode(Connection::Mode mode)
{
    switch (mode) {
    case Connection::Mode::CreateNew:
        return EngineConnection::Mode::CreateNew;
    case Connection::Mode::ReadOnly:
        return EngineConnection::Mode::ReadOnly;
    case Connection::Mode::OpenExisting:
        break;
    }
    return EngineConnection::Mode::OpenExisting;
}
} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

void Connection::open(const BookLocation &book, Mode mode)
{
    // Closing first also clears the actor, so setActor() has to follow open(). If opening the new
    // engine throws, the connection stays closed with generation 0.
    close();
    engine_ = book.onServer() ? OpenServerEngine(book.server, EngineMode(mode))
                              : OpenSqliteEngine(book.file, EngineMode(mode));
    // Counted up before use, so the first opening gets 1 and 0 stays free to mean closed.
    generation_ = ++Openings;
}

void Connection::openReadOnlyBeside(const Connection &other)
{
    // A copy, because open() closes this connection before it reads the book; a reference would
    // dangle if both were the same connection.
    const BookLocation book = other.location();
    open(book, Mode::ReadOnly);
}

void Connection::close()
{
    if (engine_) {
        // Upkeep needs the engine still open, so it comes before the reset.
        engine_->upkeepBeforeClose();
        engine_.reset();
        generation_ = 0;
    }
    actor_.clear();
    extents_.clear();
}

std::optional<Connection::TableExtent> Connection::knownExtent(const QString &table, const TableStamp &now) const
{
    const auto found = extents_.constFind(table);
    // An extent with another stamp is ignored but stays stored until rememberExtent() replaces it.
    if (found == extents_.constEnd() || found->first != now)
        return std::nullopt;
    return found->second;
}

void Connection::rememberExtent(const QString &table, const TableStamp &at, const TableExtent &extent)
{
    extents_.insert(table, {at, extent});
}

EngineConnection &Connection::engine() const
{
    if (!engine_)
        throw DbError(DbError::NotAllowed, QStringLiteral("数据库连接未打开"));
    return *engine_;
}

const BookLocation &Connection::location() const
{
    return engine().location();
}

void Connection::execute(const QString &sql)
{
    engine().execute(sql);
}

void Connection::setLockWait(int milliseconds)
{
    engine().setLockWait(milliseconds);
}

qint64 Connection::lastInsertedKey() const
{
    return engine().lastInsertedKey();
}

std::vector<EngineColumn> Connection::columns(const QString &table) const
{
    return engine().tableColumns(table);
}

void Connection::readColumnsWithNextRead(const QString &table) const
{
    engine().readColumnsWithNextRead(table);
}

QStringList Connection::columnNames(const QString &table) const
{
    QStringList names;
    for (const EngineColumn &column : columns(table))
        names << column.name;
    return names;
}

QString Connection::selectedRowidsSql(const QString &table, const QString &where) const
{
    // The engine takes the table name already quoted, while the condition is SQL text handed on as
    // it is.
    return engine().selectedRowidsSql(Quote(table), where);
}

bool Connection::selectsInRowidOrder() const
{
    return engine().selectsInRowidOrder();
}

LogRowsForm Connection::logRowsForm() const
{
    return engine().logRowsForm();
}

QStringList Connection::tableNames() const
{
    return engine().tableNames();
}

void Connection::createTables(const std::vector<TableSpec> &tables)
{
    // Statements run one at a time, so a failure midway leaves the earlier ones for the caller's
    // transaction to undo.
    for (const QString &statement : engine().createStatements(tables))
        execute(statement);
}

void Connection::addTable(const TableSpec &table)
{
    for (const QString &statement : engine().addTableStatements(table))
        execute(statement);
}

bool Connection::sendsReadsTogether() const
{
    return engine().sendsReadsTogether();
}

bool Connection::holdsPictures() const
{
    return engine().holdsPictures();
}

void Connection::beginPicture()
{
    engine().beginPicture();
}

void Connection::endPicture()
{
    engine().endPicture();
}

qint64 Connection::commitsSeen() const
{
    return engine().commitsSeen();
}

WriteTransaction::WriteTransaction(Connection &connection)
    : connection_(connection), outermost_(connection.writeDepth_ == 0)
{
    // The depth goes up only after beginWrite() succeeds. If that throws, no destructor runs to
    // lower it again, and later writes would wrongly count as nested.
    if (outermost_)
        connection_.engine().beginWrite();
    ++connection_.writeDepth_;
}

WriteTransaction::~WriteTransaction()
{
    --connection_.writeDepth_;
    // The isOpen() test keeps engine() from throwing inside a destructor when the connection was
    // closed during the write. An inner transaction left without commit() only lowers the depth.
    if (outermost_ && !done_ && connection_.isOpen())
        connection_.engine().rollback();
}

void WriteTransaction::commit()
{
    if (outermost_)
        connection_.engine().commit();
    // Set after the engine's commit, so one that throws is still rolled back by the destructor.
    done_ = true;
}

qint64 WriteTransaction::commitAfter(Statement &last)
{
    const qint64 changed = outermost_ ? connection_.engine().executeAndCommit(*last.engine_) : last.execute();
    done_ = true;
    return changed;
}
