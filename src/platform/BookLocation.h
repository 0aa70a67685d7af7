#pragma once

#include <QString>

// Where a book is kept: a database file, or a database on a PostgreSQL
// server named by a libpq connection string (whose passwords stay in libpq's
// own password and service files, never here).
struct BookLocation {
    QString file;
    QString server;

    static BookLocation File(const QString &path) { return BookLocation{path, {}}; }
    static BookLocation Server(const QString &conninfo) { return BookLocation{{}, conninfo}; }

    bool onServer() const { return !server.isEmpty(); }
    // The file's path or the server's connection string, for messages.
    const QString &name() const { return onServer() ? server : file; }
    bool operator==(const BookLocation &) const = default;
};
