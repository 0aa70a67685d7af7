#pragma once

#include <QString>
#include <memory>
#include <utility>

struct sqlite3;
class SqliteStatementShelf;

// Readers beside the program's connection on a book file (a grid's, a bound
// list's) open at every query and every bind, and a new handle starts with
// an empty page cache: a count over a large table then reads every page of
// its index from the system again. A reader closed while idle is kept for
// the next reader of the same file, its cache with it (the engine itself
// drops what a later commit made stale), as long as a connection that
// writes the file is open: when the last one closes, so do the kept readers,
// so that the last connection still checkpoints and removes the file's
// write-ahead log (a tool that only reads leaves none behind).
namespace IdleFileReaders {

using Reader = std::pair<sqlite3 *, std::shared_ptr<SqliteStatementShelf>>;

// A kept reader of the file at `path` with its idle statements, or nulls;
// one whose file was replaced meanwhile is closed, not handed out.
Reader Take(const QString &path);
// Keeps a reader whose statements are all idle on its shelf and that holds
// no transaction while a writer of its file is open, closing the oldest
// beyond the few kept; closes any other.
void Keep(const QString &path, sqlite3 *db, std::shared_ptr<SqliteStatementShelf> shelf);
// A connection that writes the file opened, or is closing.
void WriterOpened(const QString &path);
void WriterClosing(const QString &path);

} // namespace IdleFileReaders
