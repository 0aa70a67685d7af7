/*
 * Keeps a handful of idle SQLite handles open between uses. A caller takes one for a path and
 * gives it back when done; one that cannot be kept is closed on the spot. The kept readers and the
 * count of open writers per path are process-wide lists under one mutex, because whether a reader
 * may stay depends on both. WriterOpened has to come before Keep for a reader to stay, and the
 * last WriterClosing empties the path's readers.
 */
#include "platform/SqliteReaders.h"

#include "platform/SqliteStatementShelf.h"

#include <QFile>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <vector>

namespace IdleFileReaders {

namespace {

constexpr std::size_t KeptReaders = 4;

struct Kept {
    QString path;
    Reader reader;

    // Statements go first: with some left, sqlite3_close_v2 only defers the close until the last
    // is finalized, and the file would stay open.
    void close()
    {
        reader.shelf->finalizeAll();
        sqlite3_close_v2(reader.db);
    }
};

std::mutex &Guard()
{
    static std::mutex guard;
    return guard;
}

// Never destroyed: connections close during the exit's static destruction.
std::vector<Kept> &Readers()
{
    static auto *readers = new std::vector<Kept>;
    return *readers;
}

// Open writers per file.
std::vector<std::pair<QString, int>> &Writers()
{
    static auto *writers = new std::vector<std::pair<QString, int>>;
    return *writers;
}

int WritersOf(const QString &path)
{
    for (const auto &[file, count] : Writers())
        if (file == path)
            return count;
    return 0;
}

} // namespace

FileIdentity IdentityOf(const QString &path)
{
    struct stat file {};
    if (stat(QFile::encodeName(path).constData(), &file) != 0)
        return {};
    return {file.st_dev, file.st_ino, true};
}

Reader Take(const QString &path)
{
    const FileIdentity now = IdentityOf(path);
    const std::lock_guard<std::mutex> lock(Guard());
    std::vector<Kept> &readers = Readers();
    for (auto kept = readers.begin(); kept != readers.end(); ++kept) {
        if (kept->path != path)
            continue;
        // Leaves the list before the check, so a reader handed out cannot be found by a second
        // caller.
        Kept taken = std::move(*kept);
        readers.erase(kept);
        if (now.known && taken.reader.file == now)
            return std::move(taken.reader);
        taken.close();
        return {};
    }
    return {};
}

void Keep(const QString &path, const Reader &reader)
{
    Kept kept{path, reader};
    const std::lock_guard<std::mutex> lock(Guard());
    if (WritersOf(path) == 0 || !reader.file.known || !reader.shelf->holdsEveryStatement()
        || !sqlite3_get_autocommit(reader.db)) {
        kept.close();
        return;
    }
    // A trace callback set by the last holder would otherwise go on firing for the next one.
    sqlite3_trace_v2(reader.db, 0, nullptr, nullptr);
    std::vector<Kept> &readers = Readers();
    readers.push_back(std::move(kept));
    if (readers.size() > KeptReaders) {
        readers.front().close();
        readers.erase(readers.begin());
    }
}

void WriterOpened(const QString &path)
{
    const std::lock_guard<std::mutex> lock(Guard());
    for (auto &[file, count] : Writers()) {
        if (file == path) {
            ++count;
            return;
        }
    }
    Writers().emplace_back(path, 1);
}

void WriterClosing(const QString &path)
{
    const std::lock_guard<std::mutex> lock(Guard());
    std::vector<std::pair<QString, int>> &writers = Writers();
    for (auto writer = writers.begin(); writer != writers.end(); ++writer) {
        // The count drops only for the matching path: from 2 to 1 returns here, from 1 to 0 goes
        // on to remove the entry and close the readers.
        if (writer->first == path && --writer->second > 0)
            return;
        if (writer->first == path) {
            writers.erase(writer);
            break;
        }
    }
    std::vector<Kept> &readers = Readers();
    for (auto kept = readers.begin(); kept != readers.end();) {
        if (kept->path == path) {
            kept->close();
            kept = readers.erase(kept);
        } else {
            ++kept;
        }
    }
}

} // namespace IdleFileReaders
