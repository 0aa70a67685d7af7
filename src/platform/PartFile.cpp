/*
 * Builds a file under a random name beside its target, moves it into place once it is whole, and
 * clears up after writers that died midway. Writer and tidier agree through flock: the writer
 * locks its part right after creating it, and the tidier deletes a part it can open only if it
 * gets that lock at once. The kernel drops a lock when its process ends, which tells a dead
 * writer's part from a live one's.
 */
#include "platform/PartFile.h"

#include "platform/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Marker = QStringLiteral(".part-");
// The tidier's pattern uses this too: after a change, leftover parts with names of the old length
// no longer match.
constexpr int NameLength = 6;
const QStringList EngineSides{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

QByteArray Encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Reads errno, so it must run before any call that could change it.
QString SystemText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

[[noreturn]] void CannotWrite(const QString &path, const QString &why)
{
    throw DbError(SQLITE_CANTOPEN, QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), why));
}

QString RandomName()
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString name;
    for (int i = 0; i < NameLength; ++i)
        name += letters.at(int(QRandomGenerator::global()->bounded(letters.size())));
    return name;
}

// Whether `fd` is still the file at `path`: a tidier may have removed an
// abandoned-looking file between its making and its lock.
bool StillThere(int fd, const QString &path)
{
    struct stat opened {};
    struct stat named {};
    // Device and inode are compared because the path may by now be gone or name a different file.
    return fstat(fd, &opened) == 0 && stat(Encoded(path).constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

void SyncFolder(const QString &path)
{
    const int fd = ::open(Encoded(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void RemoveWithSides(const QString &path)
{
    QFile::remove(path);
    for (const QString &side : EngineSides)
        QFile::remove(path + side);
}

} // namespace

PartFile::PartFile(const QString &target) : target_(QFileInfo(target).absoluteFilePath())
{
    for (;;) {
        path_ = target_ + Marker + RandomName();
        // O_EXCL refuses a name already in use, and the loop then draws another. O_CLOEXEC keeps a
        // program started from this one from inheriting the descriptor, and the lock with it.
        fd_ = ::open(Encoded(path_).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            if (errno == EEXIST)
                continue;
            CannotWrite(target_, SystemText());
        }
        if (::flock(fd_, LOCK_EX) != 0) {
            const QString why = SystemText();
            ::close(fd_);
            QFile::remove(path_);
            CannotWrite(target_, why);
        }
        if (StillThere(fd_, path_))
            return;
        ::close(fd_);
    }
}

PartFile::~PartFile()
{
    // Removal comes before the close, while the lock still keeps a tidier out.
    if (!committed_)
        RemoveWithSides(path_);
    ::close(fd_);
}

void PartFile::commit()
{
    // The contents are synced before the rename; otherwise a crash could leave the target's name
    // on a file whose data never reached the disk.
    if (::fsync(fd_) != 0 || std::rename(Encoded(path_).constData(), Encoded(target_).constData()) != 0)
        CannotWrite(target_, SystemText());
    committed_ = true;
    SyncFolder(target_);
}

void PartFile::commitAsNew()
{
    if (::fsync(fd_) != 0)
        CannotWrite(target_, SystemText());
    // link() fails with EEXIST where rename() would replace the target.
    if (::link(Encoded(path_).constData(), Encoded(target_).constData()) != 0)
        CannotWrite(target_, errno == EEXIST ? QStringLiteral("文件已经存在") : SystemText());
    committed_ = true;
    QFile::remove(path_);
    SyncFolder(target_);
}

void RemoveAbandonedParts(const QString &folder, const QString &targetNames)
{
    const QRegularExpression partName(QStringLiteral("^(%1%2[A-Za-z0-9]{%3})(%4)?$")
                                          .arg(targetNames, QRegularExpression::escape(Marker))
                                          .arg(NameLength)
                                          .arg(EngineSides.join(u'|')));
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = partName.match(name);
        if (!match.hasMatch())
            continue;
        // "a.db.part-Ab12Cd-wal" leads to "a.db.part-Ab12Cd", so a side file is judged by its
        // part's lock.
        const QString part = dir.filePath(match.captured(1));
        const int fd = ::open(Encoded(part).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // The part is gone: what is beside it is nobody's.
            QFile::remove(dir.filePath(name));
            continue;
        }
        // Removed while locked, so that its writer, should it only now be
        // starting, finds it gone and makes another.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            RemoveWithSides(part);
        ::close(fd);
    }
}

FolderLock::FolderLock(const QString &folder, bool wait)
    : fd_(::open(Encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    // A folder that cannot be opened leaves held() false, even for a caller that asked to wait.
    if (fd_ < 0)
        return;
    int rc = 0;
    while ((rc = ::flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB))) != 0 && errno == EINTR)
        ;
    held_ = rc == 0;
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}
