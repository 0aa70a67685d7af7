#pragma once

#include <QString>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The plain sqlite3 C API, the yardstick every figure is set beside. Opened
// with the settings the program uses (WAL, synchronous FULL), so a write
// costs the same durability on both sides.
class RawDatabase {
public:
    explicit RawDatabase(const QString &path);
    ~RawDatabase();
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    void execute(const char *sql);
    sqlite3 *handle() const { return db_; }

private:
    sqlite3 *db_ = nullptr;
};

class RawStatement {
public:
    RawStatement(sqlite3 *db, const char *sql);
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    // Steps once; true while a row is available. Aborts the run on failure:
    // a benchmark that silently measures a failed write measures nothing.
    bool step();
    void reset();
    void bindText(int position, const char *utf8);
    void bindDouble(int position, double value);
    void bindInt64(int position, long long value);
    sqlite3_stmt *handle() const { return stmt_; }

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
};

// Reads every column of the current row as the engine hands it over (text
// bytes or a double) and folds it into a number, so nothing is optimised away.
unsigned long long TouchColumns(sqlite3_stmt *stmt);

// The rowids of a table in rowid order, as a table recordset's membership.
std::vector<long long> RawRowids(sqlite3 *db, const char *table);

[[noreturn]] void FailRaw(sqlite3 *db, const char *what);
