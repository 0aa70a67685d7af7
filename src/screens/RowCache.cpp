/*
 * Keeps recently read rows in fixed-size chunks, found by chunk number through a map, with a list
 * giving the order of use. Both change together: each held chunk has one list entry and stores the
 * iterator to it.
 */
#include "screens/RowCache.h"

#include "platform/DbError.h"
#include "screens/GridSource.h"
#include "shell/FailureMessage.h"

#include <QObject>
#include <algorithm>

void ReportReadFailureLater(QObject *context, const DbError &error)
{
    const DbError failure = error;
    QMetaObject::invokeMethod(context, [failure] { ReportFailure(failure); }, Qt::QueuedConnection);
}

void RowCache::clear()
{
    chunks_.clear();
    uses_.clear();
}

const QStringList &RowCache::row(GridSource &source, int index)
{
    const int chunk = index / ChunkRows;
    const auto found = chunks_.find(chunk);
    if (found != chunks_.end()) {
        // Splicing moves the entry to the front without invalidating the iterator the chunk
        // stores. Row 37 lies in chunk 2 at place 5.
        uses_.splice(uses_.begin(), uses_, found->second.use);
        return found->second.rows[index % ChunkRows];
    }
    // A chunk always has the row asked for: a source that holds fewer rows
    // now than the grid was told gives empty texts.
    const std::size_t rows = index % ChunkRows + 1;
    const QStringList blank(source.columnCount());
    try {
        std::vector<QStringList> read = source.readRows(chunk * ChunkRows, ChunkRows);
        if (read.size() < rows)
            read.resize(rows, blank);
        return hold(chunk, std::move(read)).rows[index % ChunkRows];
    } catch (const DbError &) {
        // Blanks are held before rethrowing, so repaints do not repeat the failing read.
        hold(chunk, std::vector<QStringList>(ChunkRows, blank));
        throw;
    }
}

const QStringList *RowCache::held(int index) const
{
    const auto found = chunks_.find(index / ChunkRows);
    return found == chunks_.end() ? nullptr : &found->second.rows[index % ChunkRows];
}

void RowCache::readRows(GridSource &source, int first, int last)
{
    for (int chunk = first / ChunkRows; chunk <= last / ChunkRows; ++chunk)
        row(source, chunk * ChunkRows);
}

RowCache::Chunk &RowCache::hold(int chunk, std::vector<QStringList> rows)
{
    // Called only for a chunk not yet held, as a second list entry would break the pairing.
    if (int(chunks_.size()) >= MaxChunks) {
        chunks_.erase(uses_.back());
        uses_.pop_back();
    }
    uses_.push_front(chunk);
    return chunks_[chunk] = Chunk{std::move(rows), uses_.begin()};
}
