#pragma once

#include <QStringList>
#include <list>
#include <unordered_map>
#include <vector>

class DbError;
class GridSource;
class QObject;

// The rows of a grid source read so far, as display texts: chunks of
// ChunkRows rows around the rows asked for, at most MaxChunks of them, the
// least recently used let go first. What it holds stays small, so dropping
// it all is quick too. A chunk is about a screen of rows: a new result's
// first screen reads little more than it shows.
class RowCache {
public:
    static constexpr int ChunkRows = 16;
    static constexpr int MaxChunks = 64;

    void clear();
    // The texts of a row, read with its chunk when not held. Throws DbError
    // when the read fails; the chunk then reads as empty texts until clear().
    const QStringList &row(GridSource &source, int index);
    // The texts of a row when its chunk is held, else null; reads nothing.
    const QStringList *held(int index) const;
    // Reads every chunk that holds a row from first to last.
    void readRows(GridSource &source, int first, int last);
    int chunksHeld() const { return int(chunks_.size()); }

private:
    struct Chunk {
        std::vector<QStringList> rows;
        std::list<int>::iterator use;
    };
    Chunk &hold(int chunk, std::vector<QStringList> rows);

    std::unordered_map<int, Chunk> chunks_;
    std::list<int> uses_; // chunk numbers, the most recently used first
};

// Tells the operator of a failed read from the event queue, for reads that
// happen while a list paints, where no box may open.
void ReportReadFailureLater(QObject *context, const DbError &error);
