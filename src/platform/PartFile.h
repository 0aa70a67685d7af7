#pragma once

#include <QString>

// A new file beside `target` (`<target>.part-XXXXXX`) that a whole new book
// is written into before it takes the target's place. An advisory lock on it
// is held for as long as this object lives, so that another process tidying
// the folder leaves it alone. Unless committed, it is removed at the end with
// the engine's files beside it (its journal, log and index).
class PartFile {
public:
    // Throws DbError when no file can be made there.
    explicit PartFile(const QString &target);
    ~PartFile();
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    const QString &path() const { return path_; }

    // Syncs the file, renames it over the target and syncs the folder, so
    // that the target's place holds either what it held or the whole new
    // file at every moment, a crash included. Throws DbError.
    void commit();
    // The same for a file that must be new: never over one that is there
    // (then DbError, and the part goes). A second name is given to the whole
    // file and the part's name then dropped, so a kill in between leaves the
    // new file in place and a part name that the next tidying removes.
    void commitAsNew();

private:
    QString target_;
    QString path_;
    int fd_ = -1;
    bool committed_ = false;
};

// Removes from `folder` what writers killed before their commit left: part
// files of targets whose names match `targetNames` (a regular expression of
// the whole name) that no live process holds, with the engine's files beside
// them.
void RemoveAbandonedParts(const QString &folder, const QString &targetNames);

// An advisory lock on a folder, by which programs take turns at writing
// copies into it; held for as long as this object lives.
class FolderLock {
public:
    // `wait`: for another program's turn to end; otherwise held() says
    // whether the turn was had.
    FolderLock(const QString &folder, bool wait);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};
