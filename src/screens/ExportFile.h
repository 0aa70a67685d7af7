#pragma once

#include <QString>

// The file an export is written to before it takes its name: hidden beside
// the target (".kelvane-export-XXXXXX" and the target's suffix), made with
// the mode the umask gives an ordinary file, and locked (flock) for as long
// as this object lives, so that a later export can tell a part file whose
// writer died from one still being written. Removed unless it took its name.
class ExportPartFile {
public:
    // Removes the part files in the target's folder that no process holds,
    // then makes a new one. Check isOpen(); error() tells why it is not.
    explicit ExportPartFile(const QString &target);
    ~ExportPartFile();
    ExportPartFile(const ExportPartFile &) = delete;
    ExportPartFile &operator=(const ExportPartFile &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const QString &path() const { return path_; }
    int fd() const { return fd_; }
    // The errno of the last failure, 0 when none.
    int error() const { return error_; }
    // Writes all of `size` bytes; false (error() set) when the disk refuses.
    bool write(const char *data, qint64 size);
    // Puts the whole file on the disk.
    bool sync();
    // Gives it the target's name, over an older file of that name.
    bool takeName();

private:
    bool fail();

    QString target_;
    QString path_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

// The reason a file operation failed, for the operator, in Chinese for the
// causes an operator can act on (a full disk first), otherwise the
// system's own words with their number.
QString SystemReason(int error);
