#include "platform/BookTransfer.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/SqlIdentifier.h"
#include "platform/Statement.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Values per insert: far below what either engine takes in one statement,
// and enough rows that the round trips to a server do not dominate.
constexpr int ValuesPerInsert = 8000;
constexpr int MaxRowsPerInsert = 500;
// Rows fetched per read: a server hands over a whole result at once.
constexpr int RowsPerRead = 5000;

// A consistent picture of a book, held while its tables are read.
class Picture {
public:
    explicit Picture(Connection &book) : book_(book) { book_.beginPicture(); }
    ~Picture()
    {
        try {
            book_.endPicture();
        } catch (const DbError &) {
            // Ending a read-only picture loses nothing; the failure that
            // broke the connection is the one reported.
        }
    }
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;

private:
    Connection &book_;
};

QString ColumnList(const TableSpec &table)
{
    QStringList names{QStringLiteral("rowid")};
    for (const ColumnSpec &column : table.columns)
        names << Quote(column.name);
    return names.join(u',');
}

bool IsDated(const ColumnSpec &column)
{
    return column.kind == ColumnKind::Date || column.kind == ColumnKind::DateTime;
}

// Buffers one table's rows and writes them many to a statement.
class TableWriter {
public:
    TableWriter(Connection &to, const TableSpec &table)
        : to_(to), table_(table), width_(int(table.columns.size()) + 1),
          rowsPerInsert_(std::clamp(ValuesPerInsert / width_, 1, MaxRowsPerInsert))
    {
        for (const ColumnSpec &column : table.columns)
            noDateWhenEmpty_.push_back(to.location().onServer() && IsDated(column));
    }

    // Takes the row the read statement stands on: the key, then the columns.
    void add(const Statement &read)
    {
        pending_ << read.value(0);
        for (int column = 1; column < width_; ++column) {
            const QVariant value = read.value(column);
            const bool empty = value.typeId() == QMetaType::QString && value.toString().isEmpty();
            pending_ << (empty && noDateWhenEmpty_[std::size_t(column - 1)] ? QVariant() : value);
        }
        ++written_;
        if (pending_.size() == qsizetype(rowsPerInsert_) * width_) {
            if (!full_)
                full_ = std::make_unique<Statement>(to_, insertSql(rowsPerInsert_));
            write(*full_);
        }
    }

    // Writes what is left and moves the target's key counter past the keys
    // written; returns the rows written.
    qint64 finish()
    {
        if (!pending_.isEmpty()) {
            Statement rest(to_, insertSql(int(pending_.size() / width_)));
            write(rest);
        }
        if (to_.location().onServer()) {
            // Keys were given, so the counter stayed where it was.
            Statement counter(to_, QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'rowid'), max(rowid)) FROM %1")
                                       .arg(Quote(table_.name)));
            counter.bind(1, Quote(table_.name));
            counter.step();
        }
        return written_;
    }

private:
    QString insertSql(int rows) const
    {
        QString marks = QStringLiteral("?,").repeated(width_);
        marks.chop(1);
        QString values = QStringLiteral("(%1),").arg(marks).repeated(rows);
        values.chop(1);
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(Quote(table_.name), ColumnList(table_), values);
    }

    void write(Statement &insert)
    {
        try {
            insert.bindAll(pending_);
            insert.execute();
        } catch (const DbError &error) {
            throw DbError(error.number(),
                          QStringLiteral("表“%1”中键为 %2 至 %3 的行未能写入：%4")
                              .arg(table_.name, pending_.first().toString(),
                                   pending_.at(pending_.size() - width_).toString(), error.text()),
                          error.engineCode(), error.isBusy());
        }
        pending_.clear();
    }

    Connection &to_;
    const TableSpec &table_;
    const int width_;
    const int rowsPerInsert_;
    std::vector<bool> noDateWhenEmpty_;
    std::unique_ptr<Statement> full_;
    QVariantList pending_;
    qint64 written_ = 0;
};

qint64 TransferTable(Connection &from, Connection &to, const TableSpec &table)
{
    Statement read(from, QStringLiteral("SELECT %1 FROM %2 WHERE rowid > ? ORDER BY rowid LIMIT %3")
                             .arg(ColumnList(table), Quote(table.name))
                             .arg(RowsPerRead));
    TableWriter writer(to, table);
    qint64 last = std::numeric_limits<qint64>::min();
    for (;;) {
        read.bind(1, last);
        int got = 0;
        while (read.step()) {
            writer.add(read);
            last = read.int64(0);
            ++got;
        }
        read.reset();
        if (got < RowsPerRead)
            break;
    }
    return writer.finish();
}

} // namespace

std::vector<TableRowCount> TransferRows(Connection &from, Connection &to, const std::vector<TableSpec> &tables)
{
    const Picture picture(from);
    std::vector<TableRowCount> counts;
    for (const TableSpec &table : tables)
        counts.push_back({table.name, TransferTable(from, to, table)});
    return counts;
}

std::vector<TableRowCount> CountRows(Connection &book, const std::vector<TableSpec> &tables)
{
    const Picture picture(book);
    std::vector<TableRowCount> counts;
    for (const TableSpec &table : tables) {
        Statement count(book, QStringLiteral("SELECT count(*) FROM %1").arg(Quote(table.name)));
        count.step();
        counts.push_back({table.name, count.int64(0)});
    }
    return counts;
}
