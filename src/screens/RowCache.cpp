#include "screens/RowCache.h"

#include "platform/DbError.h"
#include "platform/Recordset.h"

#include "shell/FailureMessage.h"

#include <QLocale>
#include <QObject>
#include <algorithm>

void ReportReadFailureLater(QObject *context, const DbError &error)
{
    const DbError failure = error;
    QMetaObject::invokeMethod(context, [failure] { ReportFailure(failure); }, Qt::QueuedConnection);
}

QString DisplayText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return QLocale::c().toString(value.toDouble(), 'g', 15);
    return value.toString();
}

bool RowCache::isCurrent(const Recordset &recordset, const std::vector<int> &columns) const
{
    return source_ == &recordset && columns_ == columns && rowids_ == recordset.rowids()
        && stamp_ == recordset.connection().changeStamp();
}

void RowCache::take(const Recordset &recordset, const std::vector<int> &columns)
{
    const Connection::ChangeStamp stamp = recordset.connection().changeStamp();
    QStringList names;
    if (columns.empty()) {
        for (int position = 0; position < recordset.fieldCount(); ++position)
            names << recordset.fieldName(position);
    } else {
        for (int position : columns)
            names << recordset.fieldName(position);
    }
    source_ = &recordset;
    columns_ = columns;
    names_ = names;
    rowids_ = recordset.rowids();
    stamp_ = stamp;
    chunks_.clear();
}

const QStringList &RowCache::row(int index)
{
    const int chunk = index / ChunkRows;
    auto found = chunks_.find(chunk);
    if (found == chunks_.end()) {
        try {
            found = chunks_.emplace(chunk, readChunk(chunk)).first;
        } catch (const DbError &) {
            const int rows = std::min(ChunkRows, rowCount() - chunk * ChunkRows);
            chunks_.emplace(chunk, std::vector<QStringList>(rows, QStringList(columnCount())));
            throw;
        }
    }
    return found->second[index % ChunkRows];
}

void RowCache::readRows(int first, int last)
{
    for (int chunk = first / ChunkRows; chunk <= last / ChunkRows; ++chunk)
        row(chunk * ChunkRows);
}

std::vector<QStringList> RowCache::readChunk(int chunk) const
{
    const int first = chunk * ChunkRows;
    const int end = std::min(first + ChunkRows, rowCount());
    std::vector<QStringList> rows;
    rows.reserve(end - first);
    for (int index = first; index < end; ++index) {
        const QVariantList values = source_->readRow(rowids_[index]);
        QStringList texts(columnCount());
        if (!values.isEmpty()) {
            for (int column = 0; column < columnCount(); ++column)
                texts[column] = DisplayText(values[columns_.empty() ? column : columns_[column]]);
        }
        rows.push_back(texts);
    }
    return rows;
}
