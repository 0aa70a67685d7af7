#pragma once

#include "platform/BookLocation.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class Connection;

// A schema of its own on the test run's server (KELVANE_TEST_SERVER),
// empty, dropped at the end with whatever was made in it.
class ServerSchema {
public:
    ServerSchema();
    ~ServerSchema();
    ServerSchema(const ServerSchema &) = delete;
    ServerSchema &operator=(const ServerSchema &) = delete;

    // The connection string that works in this schema.
    QString conninfo() const;
    BookLocation book() const { return BookLocation::Server(conninfo()); }

private:
    QString name_;
};

struct AdminRun {
    int exitCode = -1;
    QString output; // standard output, then standard error
};

// Runs the database tool as an operator would, `input` on its standard input.
AdminRun RunAdmin(const QStringList &arguments, const QByteArray &input = {}, const QString &program = {});

// A book file with a few hundred rows in every table: each kind of value,
// missing values and empty texts, a legacy plain password, and gaps in the
// keys where rows were deleted.
void MakeFilledBook(const QString &path);

// Per table: its rows and a checksum over every row in key order, the key
// included, the values read back through Statement. A date's empty text
// counts as no date (a server keeps no date so).
struct TableSum {
    qint64 rows = 0;
    QByteArray checksum;
    bool operator==(const TableSum &) const = default;
};
QMap<QString, TableSum> BookSums(const BookLocation &book);
// The same, one line per table, for a failure's message.
QString Describe(const QMap<QString, TableSum> &sums);

// The highest key of a table.
qint64 LastKey(const Connection &book, const QString &table);

// The tables the connection's schema holds, each with its rows: what a
// refused command must leave as it was.
QMap<QString, qint64> TablesAndRows(const BookLocation &book);

QByteArray FileBytes(const QString &path);

// For the tests that need the test run's server.
#define SKIP_WITHOUT_SERVER()                                                                                     \
    do {                                                                                                          \
        if (qEnvironmentVariableIsEmpty("KELVANE_TEST_SERVER"))                                                   \
            QSKIP("needs a server: runs in the server copy of the suite");                                        \
    } while (false)
