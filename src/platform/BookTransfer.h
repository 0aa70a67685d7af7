#pragma once

#include "platform/TableDeclaration.h"

#include <QString>
#include <vector>

class Connection;

struct TableRowCount {
    QString table;
    qint64 rows = 0;
};

// Copies every row of `tables` (their declared columns) from one book into
// the same, empty tables of another, on either engine: each row keeps its
// key, and the target's key counter is moved past the keys copied, so the
// program's next addition gets a key of its own. Reads `from` in one
// consistent picture; writes in the caller's transaction on `to`, many rows
// per statement. On a server a date's empty text is no date, as the
// recordsets store it there. Throws DbError; one a value was refused with
// names the table and the keys of the rows being written.
std::vector<TableRowCount> TransferRows(Connection &from, Connection &to, const std::vector<TableSpec> &tables);

// The rows of each table, read in one consistent picture.
std::vector<TableRowCount> CountRows(Connection &book, const std::vector<TableSpec> &tables);
