/*
 * Wraps the sqlite3 C API so that a failed open, execute, prepare, bind or step ends the process
 * with code 2, and callers need no error checks. RawDatabase owns the connection; RawStatement
 * owns one prepared statement on it, which is bound, stepped until false, and reset before its
 * next run.
 */
#include "RawDatabase.h"

#include <cstdio>
#include <string>
#include <cstdlib>
#include <sqlite3.h>

void FailRaw(sqlite3 *db, const char *what)
{
    std::fprintf(stderr, "sqlite3 failed (%s): %s\n", what, db ? sqlite3_errmsg(db) : "no connection");
    std::exit(2);
}

RawDatabase::RawDatabase(const QString &path)
{
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database. NOMUTEX
    // means that two threads must not use the connection at once.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        FailRaw(db_, "open");
    sqlite3_busy_timeout(db_, 5000);
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=FULL");
}

RawDatabase::~RawDatabase()
{
    // close_v2 keeps the connection alive until its last statement is finalised, so a RawStatement
    // may be destroyed after its database.
    sqlite3_close_v2(db_);
}

void RawDatabase::execute(const char *sql)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        FailRaw(db_, sql);
}

RawStatement::RawStatement(sqlite3 *db, const char *sql) : db_(db)
{
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
        FailRaw(db_, sql);
}

RawStatement::~RawStatement()
{
    sqlite3_finalize(stmt_);
}

bool RawStatement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        FailRaw(db_, sqlite3_sql(stmt_));
    return false;
}

void RawStatement::reset()
{
    sqlite3_reset(stmt_);
    // A reset alone keeps the old bindings; after this, a parameter left unbound is NULL in the
    // next run.
    sqlite3_clear_bindings(stmt_);
}

void RawStatement::bindText(int position, const char *utf8)
{
    // SQLITE_TRANSIENT makes sqlite copy the text, so the caller's buffer may go away before the
    // step.
    if (sqlite3_bind_text(stmt_, position, utf8, -1, SQLITE_TRANSIENT) != SQLITE_OK)
        FailRaw(db_, "bind text");
}

void RawStatement::bindDouble(int position, double value)
{
    if (sqlite3_bind_double(stmt_, position, value) != SQLITE_OK)
        FailRaw(db_, "bind double");
}

void RawStatement::bindInt64(int position, long long value)
{
    if (sqlite3_bind_int64(stmt_, position, value) != SQLITE_OK)
        FailRaw(db_, "bind int64");
}

unsigned long long TouchColumns(sqlite3_stmt *stmt)
{
    unsigned long long sum = 0;
    const int count = sqlite3_column_count(stmt);
    for (int i = 0; i < count; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_FLOAT:
            sum += (unsigned long long)sqlite3_column_double(stmt, i);
            break;
        case SQLITE_TEXT: {
            const unsigned char *text = sqlite3_column_text(stmt, i);
            // The bytes are asked for after the text, so they count its UTF-8 form. "AB" adds 2 +
            // 65 = 67.
            sum += (unsigned long long)sqlite3_column_bytes(stmt, i) + (text ? text[0] : 0);
            break;
        }
        default:
            break;
        }
    }
    return sum;
}

std::vector<long long> RawRowids(sqlite3 *db, const char *table)
{
    const std::string sql = std::string("SELECT rowid FROM ") + table + " ORDER BY rowid";
    RawStatement select(db, sql.c_str());
    std::vector<long long> rowids;
    while (select.step())
        rowids.push_back(sqlite3_column_int64(select.handle(), 0));
    return rowids;
}
