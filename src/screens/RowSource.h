#pragma once

#include <QString>

class Connection;
class Recordset;
enum class LockKind;

// A process-wide recordset kept open for the run as the rows a window picks
// from: opened on the table when closed, opened again when the table changed
// since it was read (TableStamp), and otherwise left as it is, reading
// nothing. Returns whether it read the table. Throws DbError.
bool OpenRowSource(Recordset &rowSource, const QString &table, Connection &book, LockKind lock);
