#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class Connection;
class EngineStatement;

// A value of the current row as the engine holds it, without a conversion
// to Qt types: a number, or text as UTF-8 bytes followed by a NUL. The text
// stays valid until the statement steps, resets or is destroyed.
struct CellValue {
    enum class Type { Null, Number, Text };
    Type type = Type::Null;
    double number = 0;
    const char *text = nullptr;
    int size = 0;
};

// One prepared statement in the SQL both engines take: "?" or "?N"
// placeholders, double-quoted names, the table's key as `rowid`. Values go
// in as bound parameters only; dates and date-times as ISO text.
class Statement {
public:
    Statement(const Connection &connection, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int position, const QVariant &value); // position counts from 1
    void bindAll(const QVariantList &values);
    // Steps once; true while a row is available. Throws DbError on failure.
    bool step();
    // Runs a statement that returns no rows, then resets it; returns the
    // number of rows it changed.
    qint64 execute();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // Asks for the statement, bound as it is, to go along with the next one
    // run on its connection, its rows then read without a round trip of
    // their own (a server book); false where it simply runs when stepped.
    bool sendWithNextRead();
    QVariant value(int column) const;
    qint64 int64(int column) const;
    // The value without a conversion, for readers of millions of values.
    CellValue cell(int column) const;

private:
    friend class WriteTransaction;

    std::unique_ptr<EngineStatement> engine_;
};
