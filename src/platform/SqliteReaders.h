#pragma once

#include <QString>
#include <memory>
#include <sys/types.h>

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

// The file a path names: a file put in its place later (a book restored
// from a copy) is another.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;
    bool operator==(const FileIdentity &) const = default;
};
FileIdentity IdentityOf(const QString &path);

struct Reader {
    sqlite3 *db = nullptr;
    std::shared_ptr<SqliteStatementShelf> shelf;
    FileIdentity file; // the file it reads
};

// A kept reader of the file at `path` with its idle statements, or nulls;
// one whose file was replaced meanwhile is closed, not handed out.
Reader Take(const QString &path);
// Keeps a reader whose statements are all idle on its shelf and that holds
// no transaction while a writer of its file is open, closing the oldest
// beyond the few kept; closes any other. It is handed out again only while
// the path names the file it read.
void Keep(const QString &path, const Reader &reader);
// A connection that writes the file opened, or is closing.
void WriterOpened(const QString &path);
void WriterClosing(const QString &path);

} // namespace IdleFileReaders
