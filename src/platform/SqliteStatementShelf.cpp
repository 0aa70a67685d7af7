/*
 * Holds a handle's prepared statements while no one runs them. A statement leaves the list by take
 * and comes back by put, so the shelf finalizes only those it holds at the time. finalizeAll has
 * to run before the handle is closed.
 */
#include "platform/SqliteStatementShelf.h"

#include <sqlite3.h>

SqliteStatementShelf::~SqliteStatementShelf()
{
    finalizeAll();
}

bool SqliteStatementShelf::Keeps(const QByteArray &sql)
{
    static const char *const kept[] = {"SELECT ", "INSERT ", "UPDATE ", "DELETE ", "BEGIN", "COMMIT",
                                       "PRAGMA data_version", "PRAGMA schema_version"};
    for (const char *start : kept)
        if (sql.startsWith(start))
            return true;
    return false;
}

sqlite3_stmt *SqliteStatementShelf::take(const QByteArray &sql)
{
    for (auto found = idle_.rbegin(); found != idle_.rend(); ++found) {
        if (found->first == sql) {
            sqlite3_stmt *statement = found->second;
            // base() of a reverse iterator points one past its element, hence the next: with three
            // entries and a match on the last, found.base() is position 3 and the erased one
            // position 2.
            idle_.erase(std::next(found).base());
            return statement;
        }
    }
    return nullptr;
}

void SqliteStatementShelf::put(const QByteArray &sql, sqlite3_stmt *statement)
{
    sqlite3_reset(statement);
    // A reset alone leaves the bound values in place, and the next user would run with them.
    sqlite3_clear_bindings(statement);
    idle_.emplace_back(sql, statement);
    if (idle_.size() > Kept) {
        sqlite3_finalize(idle_.front().second);
        idle_.erase(idle_.begin());
    }
}

bool SqliteStatementShelf::holdsEveryStatement() const
{
    std::size_t statements = 0;
    for (sqlite3_stmt *statement = sqlite3_next_stmt(db_, nullptr); statement;
         statement = sqlite3_next_stmt(db_, statement)) {
        if (sqlite3_stmt_busy(statement))
            return false;
        ++statements;
    }
    // Relies on put being given only this handle's statements: equal counts then mean none is out.
    return statements == idle_.size();
}

void SqliteStatementShelf::finalizeAll()
{
    for (const auto &[sql, statement] : idle_)
        sqlite3_finalize(statement);
    idle_.clear();
}

// The pointer goes into the hash, so it must not be used after the next keepColumns.
const std::vector<EngineColumn> *SqliteStatementShelf::columnsOf(const QString &table, qint64 schemaVersion) const
{
    const auto found = columns_.constFind(table);
    return found != columns_.cend() && found->first == schemaVersion ? &found->second : nullptr;
}

void SqliteStatementShelf::keepColumns(const QString &table, qint64 schemaVersion, std::vector<EngineColumn> columns)
{
    columns_.insert(table, {schemaVersion, std::move(columns)});
}
