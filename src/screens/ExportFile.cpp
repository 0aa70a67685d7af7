/*
 * Writes an export under a temporary name and renames it over the target at the end, so the
 * target's name never shows a half-written file. The constructor clears out abandoned part files,
 * then creates and locks its own. The caller writes, syncs and takes the name, in that order; the
 * destructor deletes whatever was not renamed. Failures keep their errno in error_, which
 * SystemReason turns into words.
 */
#include "screens/ExportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString PartPrefix = QStringLiteral(".kelvane-export-");

// Device and inode together identify a file. False also when the path no longer exists, so a
// descriptor whose name was removed or reused is told apart.
bool SameFile(int fd, const QByteArray &path)
{
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

// A part file whose writer is gone holds no lock: take it and remove it. The
// writer takes its lock right after making the file and then checks that
// the name is still its own, so a file caught in between is made again.
void RemoveAbandonedParts(const QDir &folder)
{
    // The prefix starts with a dot, so without QDir::Hidden the listing would find no part files.
    const QStringList parts =
        folder.entryList({PartPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &part : parts) {
        const QByteArray path = QFile::encodeName(folder.filePath(part));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // LOCK_NB skips a file still being written instead of waiting for its writer. The name is
        // checked under the lock because unlink goes by name and could otherwise remove a newer
        // file.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, path))
            ::unlink(path.constData());
        ::close(fd);
    }
}

QString RandomName(const QString &suffix)
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = PartPrefix;
    // The array's size counts its closing zero: 63 - 1 = 62, and bounded(62) gives 0 to 61, so the
    // zero is never picked.
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
    return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
}

} // namespace

ExportPartFile::ExportPartFile(const QString &target) : target_(target)
{
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    RemoveAbandonedParts(folder);
    // A try is used up by a taken name as well as by a file lost before its lock; fd_ stays -1
    // until one is both locked and still named.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        path_ = folder.filePath(RandomName(info.suffix()));
        const QByteArray name = QFile::encodeName(path_);
        // 0666: the umask takes away what the operator's settings say.
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Only a name clash is worth another try; a missing folder or a full disk would fail
            // the same way under every name.
            if (errno == EEXIST)
                continue;
            error_ = errno;
            path_.clear();
            return;
        }
        if (flock(fd, LOCK_EX) == 0 && SameFile(fd, name)) {
            fd_ = fd;
            return;
        }
        ::close(fd); // taken away as abandoned before the lock: make another
    }
    error_ = EEXIST;
    path_.clear();
}

ExportPartFile::~ExportPartFile()
{
    if (fd_ < 0)
        return;
    // The name goes while the lock is still held; closing the descriptor then releases the lock.
    if (!committed_)
        ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

// Call directly after the failing system call, before anything else can overwrite errno.
bool ExportPartFile::fail()
{
    error_ = errno;
    return false;
}

bool ExportPartFile::write(const char *data, qint64 size)
{
    // One call may take fewer bytes than asked: of 10 bytes with 4 written, the loop goes on with
    // the remaining 6. EINTR means nothing was written, so the same bytes are tried again.
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, std::size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail();
        }
        data += written;
        size -= written;
    }
    return true;
}

bool ExportPartFile::sync()
{
    return ::fsync(fd_) == 0 || fail();
}

bool ExportPartFile::takeName()
{
    // Both names are in one folder, so the rename stays on one file system and replaces an older
    // target in a single step. It does not sync by itself.
    if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target_).constData()) != 0)
        return fail();
    // From here the destructor only closes the file; path() still gives the old name.
    committed_ = true;
    return true;
}

QString SystemReason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("磁盘已满。");
    case EDQUOT:
        return QStringLiteral("磁盘配额已用完。");
    case EFBIG:
        return QStringLiteral("文件超过了系统允许的大小。");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入这个文件夹的权限。");
    case EROFS:
        return QStringLiteral("这个文件夹所在的磁盘是只读的。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在。");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长。");
    case EIO:
        return QStringLiteral("磁盘读写出错。");
    default:
        return QStringLiteral("系统错误 %1：%2").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}
