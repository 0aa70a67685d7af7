#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement. Values go in as bound parameters only; dates and
// date-times are bound as ISO text, which sorts and compares correctly.
class Statement {
public:
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int position, const QVariant &value); // position counts from 1
    void bindAll(const QVariantList &values);
    // Steps once; true while a row is available. Throws DbError on failure.
    bool step();
    // Runs a statement that returns no rows, then resets it.
    void execute();
    void reset();

    int columnCount() const;
    QVariant value(int column) const;
    qint64 int64(int column) const;

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
};

// Raises the engine's failure as DbError: refused values become
// DbError::ValueRefused, anything else keeps the engine's number and text.
[[noreturn]] void ThrowEngineError(sqlite3 *db, int resultCode);
