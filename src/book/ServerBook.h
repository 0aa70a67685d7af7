#pragma once

#include "platform/BookTransfer.h"

#include <QString>
#include <QStringList>
#include <vector>

class Connection;

// The database tool's work on books kept on a server. Each throws DbError.

// The book's tables that the connection's schema holds already; empty when
// a book may be made there.
QStringList BookTablesPresent(const Connection &book);

// Makes the book's tables and its first administrator (the password in its
// stored form) in one transaction: a failure leaves the schema as it was.
void CreateServerBook(Connection &server, const QString &storedPassword);

// Moves a file book onto a server's empty schema in one transaction: the
// tables (the change log too, empty where the file has none yet), then every
// row as it is (legacy plain passwords too: sign-in upgrades them). The file
// is read in one consistent picture.
std::vector<TableRowCount> CopyBookToServer(Connection &file, Connection &server);

// Writes a consistent picture of a server book into a new book file, which
// then replaces `to` only once it is whole and has passed the engine's
// integrity check (CopyBook).
std::vector<TableRowCount> BackUpServerBook(Connection &server, const QString &to);
