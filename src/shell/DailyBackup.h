#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The book's copies in DateBase/Backup/: the day's copy, taken at the day's
// first start (DateBase-2026-12-22.mdb), and a copy at each clean end of the
// program that finds the book changed since the newest copy
// (DateBase-2026-12-22-183005.mdb); the copies of the newest seven days kept.
// One program at a time takes copies into the folder.
namespace DailyBackup {

constexpr int KeptDays = 7;

QString Folder();
QString FileName(QDate day);
QString FileName(const QDateTime &moment);

// Takes the day's copy unless it exists already or another program is taking
// copies into the folder right now, then removes the copies of all but the
// newest `keep` days and what an interrupted copy left behind. Returns
// whether a copy was taken. Throws DbError.
bool Take(const QString &book, const QString &folder, QDate day, int keep = KeptDays);

// Takes a copy named for `moment`, once another program's copy into the
// folder is done, and keeps it only when the book differs from the newest
// copy there; then removes as Take does. Returns whether a copy was kept.
// Throws DbError.
bool TakeAtEnd(const QString &book, const QString &folder, const QDateTime &moment, int keep = KeptDays);

// Takes today's copy of the program's book on a thread of its own, so the
// sign-in window never waits for it; a failure is told once, in a box, and
// the program goes on. Returns whether the copy was begun: never for a
// server book, whose copies are the server's (kelvane-admin backup).
bool StartInBackground();

// The end's copy of the program's book (none for a server book), for a clean
// end of the program; a failure is told in a box.
void TakeAtProgramEnd();

} // namespace DailyBackup
