#pragma once

#include <QString>

// Copies a book with the engine's online backup: one consistent picture of
// it, taken while other connections and programs go on reading and writing
// (a plain file copy could tear an open book). The copy is written beside
// `to`, checked with integrity_check, turned into a single file (no log
// beside it) and only then renamed to `to`; on any failure `to` is left as
// it was. Throws DbError.
void CopyBook(const QString &from, const QString &to);

// Puts a copy of `from` (as CopyBook makes it) in the place of `book`, which
// no program has open, keeping the book it replaces as `kept` (a new name in
// the same folder): its log is first folded into it, then it is linked (or,
// where the file system has no links, copied) to `kept`, and only then is the
// copy renamed over it. At every moment `book` holds the old book or the new
// one, whole; on a failure it holds the old one and `kept` is gone again.
// Throws DbError.
void ReplaceBook(const QString &from, const QString &book, const QString &kept);

// Whether two copies that CopyBook made hold the same book: the same bytes
// but for the counters the engine moves at every write.
bool SameCopies(const QString &first, const QString &second);

// Whether a program has the book open: every connection to a book in WAL
// mode holds a shared lock on it for as long as it is open.
bool BookInUse(const QString &path);
