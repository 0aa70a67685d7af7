#pragma once

#include "platform/Engine.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstddef>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The prepared statements of one file handle that no one uses at the
// moment, kept for the next statement of the same text: a grid's query, a
// picker's look-up and a reader's picture prepare the same few statements
// again and again, and preparing one costs more than running it on a few
// rows. The engine prepares a kept statement again by itself when the
// schema it was made for changed. A table's column list is kept here too:
// reading it takes the engine longer than a query of a few rows; and so is
// the book's journal mode, once it is WAL.
class SqliteStatementShelf {
public:
    // Beyond this many the least recently used go.
    static constexpr std::size_t Kept = 24;

    explicit SqliteStatementShelf(sqlite3 *db) : db_(db) {}
    ~SqliteStatementShelf();
    SqliteStatementShelf(const SqliteStatementShelf &) = delete;
    SqliteStatementShelf &operator=(const SqliteStatementShelf &) = delete;

    // Whether statements of this text are kept: those the engine plans
    // afresh at every run, not the pragmas that answer while being prepared.
    static bool Keeps(const QByteArray &sql);

    // A kept statement of this text, or null.
    sqlite3_stmt *take(const QByteArray &sql);
    // Resets the statement, clears its values and keeps it.
    void put(const QByteArray &sql, sqlite3_stmt *statement);
    // Whether every statement of the handle is one kept here, none running.
    bool holdsEveryStatement() const;
    void finalizeAll();

    // The table's columns as kept under this version of the schema, or null.
    const std::vector<EngineColumn> *columnsOf(const QString &table, qint64 schemaVersion) const;
    void keepColumns(const QString &table, qint64 schemaVersion, std::vector<EngineColumn> columns);

    // Whether the handle found its book in WAL mode. A handle holds the
    // file's shared lock for as long as the book is in that mode, so the
    // book cannot leave it while the handle is open: the answer stays good.
    bool foundInWal() const { return foundInWal_; }
    void findInWal() { foundInWal_ = true; }

private:
    sqlite3 *db_;
    bool foundInWal_ = false;
    QHash<QString, std::pair<qint64, std::vector<EngineColumn>>> columns_;
    std::vector<std::pair<QByteArray, sqlite3_stmt *>> idle_; // least recently put first
};
