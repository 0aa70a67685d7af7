/*
 * Serves a grid source's rows by index from one block held in memory, so that reading forward
 * seldom goes back to the source.
 */
#include "screens/SourceRows.h"

#include "screens/GridSource.h"

SourceRows::SourceRows(GridSource &source) : source_(source) {}

int SourceRows::count() const
{
    return source_.rowCount();
}

int SourceRows::column(const QString &name) const
{
    for (int c = 0; c < source_.columnCount(); ++c)
        if (source_.columnName(c) == name)
            return c;
    return -1;
}

const QString &SourceRows::heading(int column) const
{
    return source_.columnName(column);
}

int SourceRows::columnCount() const
{
    return source_.columnCount();
}

const QStringList &SourceRows::row(int index)
{
    // With rows 0 to 255 held, index 256 replaces the block, which invalidates references returned
    // earlier.
    if (index < first_ || index >= first_ + int(chunk_.size())) {
        first_ = index;
        chunk_ = source_.readRows(index, ChunkRows);
    }
    return chunk_[std::size_t(index - first_)];
}
