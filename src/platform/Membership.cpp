/*
 * Maps positions in a shown list to rowids, reading a table's rowids only in the chunks asked for.
 * The list is either a plain vector of given rowids or a row of segments: read runs of consecutive
 * rowids, and unread stretches known only by bounds and count. rowidAt() turns unread stretches
 * into runs through readAround(), and replace() splices the pieces in and merges touching runs.
 * starts_ holds the first position of each segment and must be renumbered after every change to
 * segments_, since segmentAt() searches it.
 */
#include "platform/Membership.h"

#include <algorithm>

namespace {
constexpr qint64 ChunkRows = 512;
}

// The low bound is exclusive and the high one inclusive, as in every unread segment.
Membership::Membership(qint64 low, qint64 high, qint64 count, Reader reader, Counter counter)
    : reader_(std::move(reader)), counter_(std::move(counter))
{
    addUnread(segments_, low, high, count);
    renumberFrom(0);
}

Membership::Membership(const std::vector<qint64> &rowids) : listed_(true), list_(rowids) {}

qint64 Membership::count() const
{
    if (listed_)
        return qint64(list_.size());
    return segments_.empty() ? 0 : starts_.back() + segments_.back().count;
}

std::optional<qint64> Membership::rowidAt(qint64 position)
{
    if (listed_)
        return position >= 0 && position < count() ? std::optional<qint64>(list_[std::size_t(position)]) : std::nullopt;
    // A read may find fewer rows than were counted and shrink the list, so the position is tested
    // again on each pass and may end up without a rowid.
    while (position >= 0 && position < count()) {
        const std::size_t s = segmentAt(position);
        const Segment &segment = segments_[s];
        if (segment.read)
            return segment.first + (position - starts_[s]);
        readAround(s, position - starts_[s]);
    }
    return std::nullopt;
}

// The position must be in range and, in the segment form, lie in a run already read, because the
// remainders are marked as read. Removing offset 2 from the run 10 to 14 leaves 10 to 11 and 13 to
// 14.
void Membership::removeAt(qint64 position)
{
    if (listed_) {
        list_.erase(list_.begin() + qsizetype(position));
        return;
    }
    const std::size_t s = segmentAt(position);
    const Segment segment = segments_[s];
    const qint64 offset = position - starts_[s];
    std::vector<Segment> parts;
    if (offset > 0)
        parts.push_back({true, segment.first, 0, offset});
    if (segment.count - offset - 1 > 0)
        parts.push_back({true, segment.first + offset + 1, 0, segment.count - offset - 1});
    replace(s, parts);
}

void Membership::append(qint64 rowid)
{
    if (listed_) {
        std::erase(list_, rowid);
        list_.push_back(rowid);
        return;
    }
    // A rowid the engine hands out again was free just before: a member with
    // it is a row another connection deleted, and an unread stretch around it
    // was counted without it. Either way the new row must show only once,
    // at the end.
    for (std::size_t s = 0; s < segments_.size(); ++s) {
        // A copy, since removeAt() and replace() rearrange segments_. Both branches leave the loop
        // afterwards for the same reason.
        const Segment segment = segments_[s];
        if (segment.read && rowid >= segment.first && rowid < segment.first + segment.count) {
            removeAt(starts_[s] + (rowid - segment.first));
            break;
        }
        if (!segment.read && rowid > segment.first && rowid <= segment.high) {
            std::vector<Segment> parts;
            // The stretch is split around the rowid and each side counted afresh: for rowid 40
            // between 0 and 100, the sides hold 1 to 39 and 41 to 100.
            addUnread(parts, segment.first, rowid - 1, counter_(segment.first, rowid - 1));
            addUnread(parts, rowid, segment.high, counter_(rowid, segment.high));
            replace(s, parts);
            break;
        }
    }
    // Appending either lengthens the last segment or adds one after it, so the starts before it
    // stay valid.
    const std::size_t last = segments_.empty() ? 0 : segments_.size() - 1;
    addRun(segments_, rowid);
    renumberFrom(last);
}

std::vector<qint64> Membership::all()
{
    if (listed_)
        return list_;
    std::vector<qint64> rowids;
    for (qint64 position = 0; rowidAt(position); ++position) {
        const std::size_t s = segmentAt(position);
        for (qint64 i = 0; i < segments_[s].count; ++i)
            rowids.push_back(segments_[s].first + i);
        position = starts_[s] + segments_[s].count - 1;
    }
    return rowids;
}

std::size_t Membership::segmentAt(qint64 position) const
{
    // Finds the first start beyond the position and steps back one: with starts 0, 512 and 1024,
    // position 700 gives segment 1. The position must be from 0 to below count().
    return std::size_t(std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin()) - 1;
}

void Membership::readAround(std::size_t s, qint64 offset)
{
    const Segment segment = segments_[s];
    const qint64 chunkStart = offset - offset % ChunkRows;
    const qint64 limit = std::min(ChunkRows, segment.count - chunkStart);
    const qint64 after = segment.count - chunkStart - limit;
    // Reads from whichever end skips fewer rows. With 10000 rows and offset 9000, the chunk starts
    // at 8704 and 784 rows follow it, so the reader skips 784 from the high end.
    const bool fromHighEnd = after < chunkStart;
    std::vector<qint64> rows =
        reader_(segment.first, segment.high, fromHighEnd ? after : chunkStart, limit, fromHighEnd);
    // The offset lies inside the segment, so limit is at least 1; past this test rows cannot be
    // empty, and front() and back() are valid.
    if (qint64(rows.size()) < limit) {
        // Others deleted rows of the stretch since it was counted.
        std::vector<Segment> parts;
        addUnread(parts, segment.first, segment.high, counter_(segment.first, segment.high));
        replace(s, parts);
        return;
    }
    // Runs are built from ascending rowids, while a read from the high end gives them descending.
    if (fromHighEnd)
        std::reverse(rows.begin(), rows.end());
    std::vector<Segment> parts;
    addUnread(parts, segment.first, rows.front() - 1, fromHighEnd ? segment.count - after - limit : chunkStart);
    for (qint64 rowid : rows)
        addRun(parts, rowid);
    addUnread(parts, rows.back(), segment.high, fromHighEnd ? after : segment.count - chunkStart - limit);
    replace(s, parts);
}

void Membership::replace(std::size_t s, const std::vector<Segment> &parts)
{
    segments_.erase(segments_.begin() + qsizetype(s));
    segments_.insert(segments_.begin() + qsizetype(s), parts.begin(), parts.end());
    // Runs that now touch become one, which keeps the list short.
    std::size_t from = s > 0 ? s - 1 : 0;
    const std::size_t to = std::min(segments_.size(), s + parts.size() + 1);
    // Only the seams around the new parts need checking. After a merge the index stays, so the
    // grown run is compared with its next neighbour too.
    for (std::size_t i = from; i + 1 < segments_.size() && i + 1 < to;) {
        Segment &left = segments_[i];
        const Segment &right = segments_[i + 1];
        if (left.read && right.read && left.first + left.count == right.first) {
            left.count += right.count;
            segments_.erase(segments_.begin() + qsizetype(i) + 1);
        } else {
            ++i;
        }
    }
    renumberFrom(from);
}

// Starts before this index must already be right, as each one is built on the one before.
void Membership::renumberFrom(std::size_t s)
{
    starts_.resize(segments_.size());
    for (std::size_t i = s; i < segments_.size(); ++i)
        starts_[i] = i == 0 ? 0 : starts_[i - 1] + segments_[i - 1].count;
}

void Membership::addUnread(std::vector<Segment> &parts, qint64 low, qint64 high, qint64 count)
{
    if (count <= 0 || high <= low)
        return;
    // A count equal to the width leaves no gaps: low 20, high 25 and count 5 can only be 21 to 25.
    if (high - low != count) {
        parts.push_back({false, low, high, count});
        return;
    }
    // Every rowid of the range is there: a run, read without reading.
    if (!parts.empty() && parts.back().read && parts.back().first + parts.back().count == low + 1)
        parts.back().count += count;
    else
        parts.push_back({true, low + 1, 0, count});
}

// Rowids 7, 8 and 10 added in turn give a run of two and a run of one.
void Membership::addRun(std::vector<Segment> &parts, qint64 rowid)
{
    if (!parts.empty() && parts.back().read && parts.back().first + parts.back().count == rowid)
        ++parts.back().count;
    else
        parts.push_back({true, rowid, 0, 1});
}
