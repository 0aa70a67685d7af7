/*
 * Copies the engine's counters for a table into a stamp and compares an earlier stamp with a later
 * one.
 */
#include "platform/TableChanges.h"

#include "platform/Connection.h"
#include "platform/Engine.h"

TableStamp StampOf(const Connection &book, const QString &table)
{
    const EngineTableCounts counts = book.engine().tableCounts(table);
    TableStamp stamp;
    stamp.counting = counts.run;
    stamp.otherConnections = counts.otherConnections;
    stamp.schema = counts.schema;
    stamp.writes = counts.writes;
    stamp.deletions = counts.deletions;
    return stamp;
}

// A stamp never filled in has counting -1 and fails at once, even against another such; writes is
// left out because changes in place raise it too.
bool RowsKeptTheirPlaces(const TableStamp &seen, const TableStamp &now)
{
    return seen.counting >= 0 && seen.counting == now.counting && seen.otherConnections == now.otherConnections
        && seen.schema == now.schema && seen.deletions == now.deletions;
}
