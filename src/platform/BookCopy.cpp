#include "platform/BookCopy.h"

#include "platform/DbError.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

constexpr int BusyTimeoutMs = 5000;

// The engine's own byte ranges for its file locks (see os_unix.c): readers
// hold a read lock on the shared range.
constexpr off_t PendingByte = 0x40000000;
constexpr off_t SharedFirst = PendingByte + 2;
constexpr off_t SharedSize = 510;

class Handle {
public:
    Handle(const QString &path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, BusyTimeoutMs);
    }
    ~Handle() { sqlite3_close_v2(db_); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    sqlite3 *get() const { return db_; }

    [[noreturn]] void fail(int rc) const
    {
        const QString text = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw DbError(db_ ? sqlite3_extended_errcode(db_) : rc, text);
    }

    // The first column of the first row of a statement, as text.
    QString scalar(const char *sql) const
    {
        sqlite3_stmt *statement = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
        rc = sqlite3_step(statement);
        QString value;
        if (rc == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(rc);
        return value;
    }

private:
    sqlite3 *db_ = nullptr;
};

void Backup(const QString &from, const QString &to)
{
    Handle source(from, SQLITE_OPEN_READWRITE);
    Handle target(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup *backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (!backup)
        target.fail(sqlite3_errcode(target.get()));
    // All pages in one step: a step-by-step copy starts again whenever another
    // connection writes, so it might never end while the program saves rows.
    // In WAL mode the one read transaction it holds blocks no writer.
    sqlite3_backup_step(backup, -1);
    const int rc = sqlite3_backup_finish(backup);
    if (rc != SQLITE_OK)
        target.fail(rc);
    const QString verdict = target.scalar("PRAGMA integrity_check");
    if (verdict != QLatin1String("ok"))
        throw DbError(SQLITE_CORRUPT, QStringLiteral("备份的副本未通过完整性检查：%1").arg(verdict));
    target.scalar("PRAGMA journal_mode=DELETE");
}

} // namespace

void CopyBook(const QString &from, const QString &to)
{
    QTemporaryFile part(QFileInfo(to).absoluteFilePath() + QStringLiteral(".part-XXXXXX"));
    if (!part.open())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("无法写入 %1：%2").arg(to, part.errorString()));
    part.close();
    Backup(from, part.fileName());
    // The copy is as readable as the book, not private to this program.
    part.setPermissions(QFileInfo(from).permissions());
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(to).constData()) != 0)
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("无法写入 %1：%2").arg(to, QString::fromLocal8Bit(std::strerror(errno))));
}

bool BookInUse(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = SharedFirst;
    probe.l_len = SharedSize;
    const bool held = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}
