#pragma once

#include <QDate>
#include <QString>

// The book's daily copies in DateBase/Backup/, one named for each day
// (DateBase-2026-12-22.mdb), the newest seven kept.
namespace DailyBackup {

constexpr int KeptDays = 7;

QString Folder();
QString FileName(QDate day);

// Takes the day's copy unless it exists already, then removes all but the
// newest `keep` copies and what an interrupted copy left behind. Returns
// whether a copy was taken. Throws DbError.
bool Take(const QString &book, const QString &folder, QDate day, int keep = KeptDays);

// Takes today's copy of the program's book on a thread of its own, so the
// sign-in window never waits for it; a failure is told once, in a box, and
// the program goes on. Returns whether the copy was begun: never for a
// server book, whose copies are the server's (kelvane-admin backup).
bool StartInBackground();

} // namespace DailyBackup
