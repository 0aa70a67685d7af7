/*
 * Keeps the texts of one raw read as a flat table model. Either take replaces count, names and
 * rows inside a single model reset, so views drop what they knew and ask again. The row count is
 * the count given, which may exceed the rows held, and data covers the difference.
 */
#include "BareRows.h"

#include "RawDatabase.h"

#include <libpq-fe.h>
#include <sqlite3.h>

void BareRows::take(long long count, RawStatement &rows)
{
    beginResetModel();
    count_ = int(count);
    rows_.clear();
    names_.clear();
    // The names come from the prepared statement before any step, so an empty result still has its
    // headers.
    const int columns = sqlite3_column_count(rows.handle());
    for (int column = 0; column < columns; ++column)
        names_ << QString::fromUtf8(sqlite3_column_name(rows.handle(), column));
    while (rows.step()) {
        QStringList texts;
        texts.reserve(columns);
        for (int column = 0; column < columns; ++column) {
            // SQLite gives a null pointer for NULL, shown here as empty text. The pointer lasts
            // until the next step, so the text is copied at once.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(rows.handle(), column));
            texts << QString::fromUtf8(text ? text : "");
        }
        rows_.push_back(std::move(texts));
    }
    endResetModel();
}

void BareRows::take(long long count, const PGresult *rows)
{
    beginResetModel();
    count_ = int(count);
    rows_.clear();
    names_.clear();
    const int columns = PQnfields(rows);
    for (int column = 0; column < columns; ++column)
        names_ << QString::fromUtf8(PQfname(rows, column));
    for (int row = 0; row < PQntuples(rows); ++row) {
        QStringList texts;
        texts.reserve(columns);
        for (int column = 0; column < columns; ++column)
            texts << QString::fromUtf8(PQgetvalue(rows, row, column));
        rows_.push_back(std::move(texts));
    }
    endResetModel();
}

int BareRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count_;
}

int BareRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(names_.size());
}

QVariant BareRows::data(const QModelIndex &index, int role) const
{
    // With a count of 500 and 30 rows held, rows 30 to 499 give an empty value. An invalid index
    // has row -1, which turns into a huge unsigned number and stops here too.
    if (role != Qt::DisplayRole || std::size_t(index.row()) >= rows_.size())
        return {};
    return rows_[std::size_t(index.row())].at(index.column());
}

QVariant BareRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return names_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
