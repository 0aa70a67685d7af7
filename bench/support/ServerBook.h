#pragma once

#include <QString>
#include <QTemporaryDir>
#include <string>

#include "BookGenerator.h"

class RawServerStatement;

// Binds a generated row to parameters 1..n, an empty date missing (NULL), as
// the server keeps it.
void BindServerRow(RawServerStatement &statement, const std::string &table, const RowValues &values);

// The PostgreSQL server the server bench runs on: the one named by the
// environment variable KELVANE_BENCH_SERVER (a libpq connection string), or
// else a throw-away server on a Unix socket in a temporary folder, started
// as the test run starts its own (tests/support/test-server.sh) and set back
// to the server's durable defaults (fsync, synchronous commit, full page
// writes), so a save waits for the disk as an office's server does. A
// throw-away server is stopped when the process ends, however it ends.
class BenchServer {
public:
    BenchServer();

    const QString &conninfo() const { return conninfo_; }
    // "a throw-away server (PostgreSQL 15.8, Unix socket /tmp/..., fsync on)"
    QString description() const;

private:
    QString conninfo_;
    bool throwAway_ = false;
};

// A book on that server in a schema of its own, made with the program's
// schema code (CreateSchema through Connection), and an application folder
// whose DateBase/Kelvane.ini names it (Server=), as an office's would. Rows
// are written with COPY in one transaction per table: the same rows as the
// file benches' books. The schema is dropped at the end.
class ServerBook {
public:
    explicit ServerBook(const BenchServer &server);
    ~ServerBook();
    ServerBook(const ServerBook &) = delete;
    ServerBook &operator=(const ServerBook &) = delete;

    QString folder() const { return dir_.path(); }
    // The book's connection string: the server's, with its schema as the search path.
    const QString &conninfo() const { return conninfo_; }

    // BookGenerator::addLargeBook's book: 100,000 employees with their
    // departments and titles, 1,200,000 attendance rows, 1,200,000 pay rows,
    // 300,000 leave rows and 300,000 evaluations, divided by `scale`.
    void addLargeBook(long long scale);
    // What a book in use has: its tables vacuumed and analysed (autovacuum
    // does it after a bulk load; done at once here so no figure waits for it).
    void vacuumAnalyze();

private:
    QTemporaryDir dir_;
    QString serverConninfo_;
    QString schema_;
    QString conninfo_;
};
