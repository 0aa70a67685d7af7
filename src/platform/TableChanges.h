#pragma once

#include <QString>

class Connection;

// What may have changed one table since a look. Rows written through the
// program's connection are counted per table as the engine writes them, by
// its pre-update hook, which this takes for the connection (a
// write rolled back counts too: the count can over-tell, never miss);
// commits of other connections and schema changes count for every table.
// Two equal stamps of one table mean its rows are the same.
struct TableStamp {
    qint64 counting = -1; // the count's run on the connection; a reopened connection starts another
    qint64 otherConnections = -1;
    qint64 schema = -1;
    qint64 writes = -1;    // rows added, changed or deleted
    qint64 deletions = -1; // rows deleted or given another rowid
    bool operator==(const TableStamp &) const = default;
};

// The table's stamp now; counting on a connection starts at its first
// stamp. Throws DbError when the connection is closed.
TableStamp StampOf(const Connection &book, const QString &table);

// Whether every row that stood at `seen` still stands at its place in rowid
// order: nothing deleted, no other connection's commit, the same schema.
// Rows may have been changed or added at the end.
bool RowsKeptTheirPlaces(const TableStamp &seen, const TableStamp &now);
