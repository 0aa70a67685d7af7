#include "screens/RowSource.h"

#include "platform/Recordset.h"
#include "platform/TableChanges.h"

#include <unordered_map>

bool OpenRowSource(Recordset &rowSource, const QString &table, Connection &book, LockKind lock)
{
    // The stamp of each row source's table at its last open, as long as the
    // process runs, like the row sources themselves.
    static std::unordered_map<const Recordset *, TableStamp> seen;
    const TableStamp now = StampOf(book, table);
    const auto found = seen.find(&rowSource);
    if (rowSource.isOpen() && found != seen.end() && found->second == now)
        return false;
    seen.erase(&rowSource);
    rowSource.close();
    rowSource.openTable(table, book, lock);
    seen.emplace(&rowSource, now);
    return true;
}
