#include "platform/TableChanges.h"

#include "platform/Connection.h"

// The pre-update hook sees every row written, also those a DELETE without
// condition or a REPLACE removes, which the update hook misses.
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include <sqlite3.h>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

struct Counts {
    qint64 writes = 0;
    qint64 deletions = 0;
};

struct Counting {
    qint64 run = 0;
    std::unordered_map<std::string, Counts> tables;
};

void CountWrite(void *counting, sqlite3 *, int operation, const char *, const char *table, sqlite3_int64 oldRowid,
                sqlite3_int64 newRowid)
{
    Counts &counts = static_cast<Counting *>(counting)->tables[table];
    ++counts.writes;
    // A row given another rowid left its place as a deleted one does.
    if (operation == SQLITE_DELETE || (operation == SQLITE_UPDATE && oldRowid != newRowid))
        ++counts.deletions;
}

// Per connection handle. The engine keeps one write hook per connection:
// finding another one there (a new handle, or someone replaced it) starts a
// new run, so no stamp taken before can equal one taken after.
Counting &CountingOn(sqlite3 *db)
{
    // Never destroyed: the program's connection closes during the exit's
    // static destruction, and its last statements (the planner statistics)
    // still reach the hook then.
    static auto *countings = new std::unordered_map<sqlite3 *, std::unique_ptr<Counting>>;
    static qint64 runs = 0;
    std::unique_ptr<Counting> &counting = (*countings)[db];
    if (!counting)
        counting = std::make_unique<Counting>();
    if (sqlite3_preupdate_hook(db, CountWrite, counting.get()) != counting.get()) {
        counting->run = ++runs;
        counting->tables.clear();
    }
    return *counting;
}

} // namespace

TableStamp StampOf(const Connection &book, const QString &table)
{
    const Connection::ChangeStamp change = book.changeStamp();
    const Counting &counting = CountingOn(book.handle());
    TableStamp stamp;
    stamp.counting = counting.run;
    stamp.otherConnections = change.otherConnections;
    stamp.schema = change.schema;
    const auto found = counting.tables.find(table.toStdString());
    stamp.writes = found == counting.tables.end() ? 0 : found->second.writes;
    stamp.deletions = found == counting.tables.end() ? 0 : found->second.deletions;
    return stamp;
}

bool RowsKeptTheirPlaces(const TableStamp &seen, const TableStamp &now)
{
    return seen.counting >= 0 && seen.counting == now.counting && seen.otherConnections == now.otherConnections
        && seen.schema == now.schema && seen.deletions == now.deletions;
}
