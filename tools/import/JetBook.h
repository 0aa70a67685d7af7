#pragma once

#include "JetValues.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A Jet 4 book read through libmdb (Debian's mdbtools): its catalog, its
// tables' definitions and the rows of a table in the book's own order, each
// field decoded from its bytes (JetValues). Jet keeps no checksums, so every
// step checks what it is handed: a page that is not one of the table's data
// pages, a row or a field reaching outside its page, a memo's chain that
// leaves its pages, a text or date that is no value.
class JetBook {
public:
    // libmdb's column type codes, as the catalog gives them.
    enum Type { Bool = 0x01, Byte = 0x02, Int = 0x03, Long = 0x04, Money = 0x05, Single = 0x06, Double = 0x07,
                DateTime = 0x08, Text = 0x0A, Ole = 0x0B, Memo = 0x0C };
    struct Column {
        QString name;
        int type = 0;
        int size = 0; // bytes: twice the characters of a Text column
    };
    struct Table {
        QString name;
        std::vector<Column> columns;
        qint64 storedRows = 0; // what the definition records; not to be trusted
    };

    struct Value {
        enum class Kind { Null, Text, Number, Moment };
        Kind kind = Kind::Null;
        QString text;
        double number = 0;
        JetMoment moment;
    };

    // Reads the rows of one table; the fields of the columns asked for only.
    class Rows {
    public:
        virtual ~Rows() = default;
        // The next row's values, in the order the columns were asked for:
        // false past the last row. `fault` is set, and the values are not to
        // be used, when the row cannot be read.
        virtual bool next(std::vector<Value> &values, QString &fault) = 0;
        // Pages of the table that could not be read: rows lost without a
        // trace, which no row's report covers.
        virtual QStringList pageProblems() const = 0;
    };

    // Throws ImportFailure when the file is no Jet book, or its catalog or a
    // user table's definition cannot be read.
    explicit JetBook(const QString &path);
    ~JetBook();
    JetBook(const JetBook &) = delete;
    JetBook &operator=(const JetBook &) = delete;

    // The user tables, in catalog order.
    const std::vector<Table> &tables() const;
    // `columns`: positions in the table's definition.
    std::unique_ptr<Rows> rows(const QString &table, const std::vector<int> &columns);

private:
    struct State;
    std::unique_ptr<State> d;
};

// The name of a Jet column type as the book's designer knew it.
QString JetTypeName(int type);
