#include "platform/BookCopy.h"

#include "platform/DbError.h"
#include "platform/PartFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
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
        if (rc != SQLITE_OK) {
            // The engine hands out a handle even when the open fails; no
            // destructor runs for a constructor that throws.
            const QString text = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
            const int number = db_ ? sqlite3_extended_errcode(db_) : rc;
            sqlite3_close_v2(db_);
            throw DbError(number, text);
        }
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

const QStringList EngineSides{QStringLiteral("-wal"), QStringLiteral("-journal"), QStringLiteral("-shm")};

// Lets the engine finish what the last program left in the log or a hot
// journal beside the book, so that the file alone is the whole book. A
// file the engine cannot read is left as it is.
void SettleLog(const QString &book)
{
    try {
        const Handle handle(book, SQLITE_OPEN_READWRITE);
        handle.scalar("SELECT count(*) FROM sqlite_master");
    } catch (const DbError &) {
        // Not a readable book: it is kept as it stands, with its log beside.
    }
}

[[noreturn]] void CannotKeep(const QString &kept)
{
    throw DbError(SQLITE_CANTOPEN, QStringLiteral("无法保留被替换的账套 %1：%2")
                                       .arg(kept, QString::fromLocal8Bit(std::strerror(errno))));
}

// A second name for the book, or a copy of its bytes where links are not to
// be had.
void Keep(const QString &book, const QString &kept)
{
    if (::link(QFile::encodeName(book).constData(), QFile::encodeName(kept).constData()) == 0)
        return;
    if (errno == EEXIST || !QFile::copy(book, kept))
        CannotKeep(kept);
}

// The files the engine keeps beside a book, moved to follow it.
void MoveSides(const QString &from, const QString &to)
{
    for (const QString &side : EngineSides)
        if (QFileInfo::exists(from + side))
            QFile::rename(from + side, to + side);
}

} // namespace

bool SameCopies(const QString &first, const QString &second)
{
    // The header's change counter and the counter it is valid for.
    constexpr qint64 ChangeCounter = 24;
    constexpr qint64 ValidFor = 92;
    constexpr qint64 Chunk = 1 << 20;
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    for (qint64 at = 0; at < a.size(); at += Chunk) {
        QByteArray x = a.read(Chunk);
        QByteArray y = b.read(Chunk);
        if (at == 0 && x.size() >= ValidFor + 4 && y.size() >= ValidFor + 4) {
            for (const qint64 counter : {ChangeCounter, ValidFor}) {
                x.replace(counter, 4, QByteArray(4, 0));
                y.replace(counter, 4, QByteArray(4, 0));
            }
        }
        if (x != y)
            return false;
    }
    return true;
}

void ReplaceBook(const QString &from, const QString &book, const QString &kept)
{
    if (!QFileInfo::exists(book)) {
        CopyBook(from, book);
        return;
    }
    SettleLog(book);
    Keep(book, kept);
    MoveSides(book, kept);
    try {
        CopyBook(from, book);
    } catch (const DbError &) {
        MoveSides(kept, book);
        QFile::remove(kept);
        throw;
    }
}

void CopyBook(const QString &from, const QString &to)
{
    const QFileInfo target(to);
    RemoveAbandonedParts(target.absolutePath(), QRegularExpression::escape(target.fileName()));
    PartFile part(to);
    Backup(from, part.path());
    // The copy is as readable as the book, not private to this program.
    QFile::setPermissions(part.path(), QFileInfo(from).permissions());
    part.commit();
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
