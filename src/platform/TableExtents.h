#pragma once

#include "platform/Connection.h"

#include <QString>
#include <functional>

// The table's row count and rowid range as the connection sees them now.
Connection::TableExtent CountTable(const Connection &connection, const QString &table);

// The run's first opening of a large table counts its rows while the
// operator waits for the window (some 10 ms a million rows, more from a cold
// disk). CountTablesAhead counts every table of the book beforehand, on a
// reader of its own on another thread, and leaves each count with the
// book's connection under the table's stamp taken before the reader began:
// a window that opens the table while nothing changed takes it, and one
// opened after any change, here or at another desk, or after the book was
// reconnected, counts as before. Nothing is counted ahead where the book
// cannot be read; the windows then count as they open. `done` is called on
// this thread once the counts are left (or dropped). `book` must outlive
// the counting, which the application's end waits for.
void CountTablesAhead(Connection &book, std::function<void()> done = {});
