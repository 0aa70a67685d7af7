#include "platform/SqliteReaders.h"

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
    sqlite3 *db = nullptr;
    dev_t device = 0;
    ino_t inode = 0;
};

bool Identify(const QString &path, dev_t &device, ino_t &inode)
{
    struct stat file {};
    if (stat(QFile::encodeName(path).constData(), &file) != 0)
        return false;
    device = file.st_dev;
    inode = file.st_ino;
    return true;
}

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

sqlite3 *Take(const QString &path)
{
    dev_t device = 0;
    ino_t inode = 0;
    const bool identified = Identify(path, device, inode);
    const std::lock_guard<std::mutex> lock(Guard());
    std::vector<Kept> &readers = Readers();
    for (auto kept = readers.begin(); kept != readers.end(); ++kept) {
        if (kept->path != path)
            continue;
        sqlite3 *db = kept->db;
        const bool same = identified && kept->device == device && kept->inode == inode;
        readers.erase(kept);
        if (same)
            return db;
        sqlite3_close_v2(db);
        return nullptr;
    }
    return nullptr;
}

void Keep(const QString &path, sqlite3 *db)
{
    Kept kept{path, db};
    const std::lock_guard<std::mutex> lock(Guard());
    if (WritersOf(path) == 0 || sqlite3_next_stmt(db, nullptr) || !sqlite3_get_autocommit(db)
        || !Identify(path, kept.device, kept.inode)) {
        sqlite3_close_v2(db);
        return;
    }
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    std::vector<Kept> &readers = Readers();
    readers.push_back(kept);
    if (readers.size() > KeptReaders) {
        sqlite3_close_v2(readers.front().db);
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
            sqlite3_close_v2(kept->db);
            kept = readers.erase(kept);
        } else {
            ++kept;
        }
    }
}

} // namespace IdleFileReaders
