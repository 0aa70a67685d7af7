#pragma once

#include <QString>
#include <libpq-fe.h>
#include <optional>

// Readers beside the program's connection (a grid's, a bound list's) open at
// every query and every bind, and a new connection starts a server process:
// milliseconds each time. A reader closed while idle is kept for the next
// reader of the same book, handed out again without the transaction,
// prepared statements and change notes of its last use.
namespace IdleReaders {

struct Reader {
    QString conninfo;
    PGconn *conn = nullptr;
    QString schema;
};

// A kept reader of that book, cleared for its next use, or none; a kept
// reader whose server went away meanwhile is finished, not handed out.
std::optional<Reader> Take(const QString &conninfo);
// Keeps a reader that runs no request (its read-only transaction, if any,
// is ended as it goes), finishing the oldest beyond the few kept.
void Keep(const Reader &reader);

} // namespace IdleReaders
