#pragma once

#include "platform/Connection.h"

#include <QStringList>
#include <unordered_map>
#include <vector>

class Recordset;

// The rows of a recordset as they stood at the last take(): their rowids,
// the names of the chosen columns, and the values read so far. Values are
// read by rowid in chunks around the row asked for, each read finished
// before the call returns, so no statement stays open between events.
class RowCache {
public:
    static constexpr int ChunkRows = 256;

    // Whether what a take() would give is provably what is held: the same
    // recordset and columns (positions; empty: all), the same membership,
    // and no commit to the file since the last take.
    bool isCurrent(const Recordset &recordset, const std::vector<int> &columns = {}) const;
    // Takes the recordset's membership and columns as they are now and
    // forgets what was read.
    void take(const Recordset &recordset, const std::vector<int> &columns = {});

    int rowCount() const { return int(rowids_.size()); }
    int columnCount() const { return int(names_.size()); }
    const QString &columnName(int column) const { return names_[column]; }

    // The values of a row as text. A row deleted since the take reads as
    // empty texts. Throws DbError when the read fails; the chunk then reads
    // as empty texts until the next take.
    const QStringList &row(int index);
    // Reads every chunk that holds a row from first to last.
    void readRows(int first, int last);

private:
    std::vector<QStringList> readChunk(int chunk) const;

    const Recordset *source_ = nullptr;
    std::vector<int> columns_;
    QStringList names_;
    std::vector<qint64> rowids_;
    Connection::ChangeStamp stamp_;
    std::unordered_map<int, std::vector<QStringList>> chunks_;
};

class DbError;
class QObject;

// Tells the operator of a failed read from the event queue, for reads that
// happen while a list paints, where no box may open.
void ReportReadFailureLater(QObject *context, const DbError &error);

// How a stored value shows in a list: null as the empty text, numbers
// without a trailing ".0".
QString DisplayText(const QVariant &value);
