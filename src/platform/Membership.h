#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

// The ordered rowids of a recordset, known without reading them all: a list
// of segments, each either a run of consecutive rowids known to be members,
// or an unread stretch of a table's rowids (low, high] holding `count` rows
// as last counted. An unread stretch is read in chunks when a position in it
// is asked for, from whichever of its ends is nearer; a stretch whose count
// fills its whole rowid range needs no reading at all. A query's rows, read
// whole at open in the engine's order, are kept as a plain list instead.
class Membership {
public:
    // Reads up to `limit` rowids of (low, high] in rowid order after skipping
    // `offset` of them, from the low end or (descending) from the high end.
    using Reader = std::function<std::vector<qint64>(qint64 low, qint64 high, qint64 offset, qint64 limit,
                                                     bool fromHighEnd)>;
    // Counts the rowids in (low, high] as the table holds them now.
    using Counter = std::function<qint64(qint64 low, qint64 high)>;

    Membership() = default;
    // The table's rows with rowids in (low, high], `count` of them.
    Membership(qint64 low, qint64 high, qint64 count, Reader reader, Counter counter);
    // A list read whole (a query's rows, in the order the engine gave them).
    explicit Membership(const std::vector<qint64> &rowids);

    qint64 count() const;
    // The rowid at `position`, reading what is needed; nullopt past the end.
    std::optional<qint64> rowidAt(qint64 position);
    void removeAt(qint64 position);
    void append(qint64 rowid);
    // Every rowid, in order (reads whatever is still unread).
    std::vector<qint64> all();

private:
    struct Segment {
        bool read = true;
        qint64 first = 0; // a run: its first rowid; unread: the exclusive low end
        qint64 high = 0;  // unread: the inclusive high end
        qint64 count = 0;
    };

    std::size_t segmentAt(qint64 position) const;
    void readAround(std::size_t segment, qint64 offset);
    void replace(std::size_t segment, const std::vector<Segment> &parts);
    void renumberFrom(std::size_t segment);
    static void addUnread(std::vector<Segment> &parts, qint64 low, qint64 high, qint64 count);
    static void addRun(std::vector<Segment> &parts, qint64 rowid);

    bool listed_ = false;
    std::vector<qint64> list_; // a query's rowids
    std::vector<Segment> segments_;
    std::vector<qint64> starts_; // position of each segment's first member
    Reader reader_;
    Counter counter_;
};
