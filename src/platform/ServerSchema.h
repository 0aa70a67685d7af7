#pragma once

#include "platform/TableDeclaration.h"

#include <QStringList>
#include <vector>

// The server's statements that create the declared tables in the current
// schema: each with its hidden key `rowid` as the last column, texts in the
// file engine's byte order, dates as dates, numbers as double precision, a
// case-insensitive collation for names compared without regard to case,
// the declared indexes, and a trigger that tells every listening desk of
// each committed write (see ServerChangeChannel), but on the change log.
QStringList ServerCreateStatements(const std::vector<TableSpec> &tables);
// The statements that add one more such table to a book they made.
QStringList ServerAddTableStatements(const TableSpec &table);

// The channel on which a book's writes are announced, one per schema, the
// payload being "table:I", "table:U" or "table:D".
QString ServerChangeChannel(const QString &schema);
