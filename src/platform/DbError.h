#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

// A failure of the database layer: the number the windows test, the
// engine's own text, which the windows show to the operator, and the
// engine's extended result code (0 when the failure is the layer's own).
class DbError : public std::runtime_error {
public:
    // The engine refused a value: a repeated key, or an empty required value.
    static constexpr std::int32_t ValueRefused = static_cast<std::int32_t>(0x80040E21);
    // A text that is not a number was written into a numeric column.
    static constexpr std::int32_t TypeMismatch = static_cast<std::int32_t>(0x80020005);
    // The current row is a deleted row, or there is no current row.
    static constexpr std::int32_t NoCurrentRow = static_cast<std::int32_t>(0x800A0BCD);
    // A column name or position that the recordset does not have.
    static constexpr std::int32_t NoSuchField = static_cast<std::int32_t>(0x800A0CC1);
    // An operation that the recordset's state does not allow.
    static constexpr std::int32_t NotAllowed = static_cast<std::int32_t>(0x800A0E79);
    // A change or delete found the row no longer as this recordset read it:
    // another connection changed or deleted it (or reused its rowid).
    // Nothing was written.
    static constexpr std::int32_t RowChanged = static_cast<std::int32_t>(0x80040E38);

    // `busy`: the engine waited its bounded time for a lock another
    // connection held.
    DbError(std::int32_t number, const QString &text, int engineCode = 0, bool busy = false);

    std::int32_t number() const { return number_; }
    const QString &text() const { return text_; }
    int engineCode() const { return engineCode_; }
    // Another connection held the book's write lock (or the row) past the busy
    // timeout;
    // nothing was written and the same write may be tried again.
    bool isBusy() const { return busy_; }
    // The connection to the book's server broke off (a stop, a restart, the
    // network). The next request makes a new one; a write whose commit had
    // been sent may or may not have reached the book.
    bool connectionLost() const;

private:
    std::int32_t number_;
    QString text_;
    int engineCode_;
    bool busy_;
};
