#pragma once

#include <QString>

// Copies a book with the engine's online backup: one consistent picture of
// it, taken while other connections and programs go on reading and writing
// (a plain file copy could tear an open book). The copy is written beside
// `to`, checked with integrity_check, turned into a single file (no log
// beside it) and only then renamed to `to`; on any failure `to` is left as
// it was. Throws DbError.
void CopyBook(const QString &from, const QString &to);

// Whether a program has the book open: every connection to a book in WAL
// mode holds a shared lock on it for as long as it is open.
bool BookInUse(const QString &path);
