#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// What a database file holds, read without writing anything to it or
// beside it: no journal switch, no -wal or -shm file left behind.
struct BookFileLayout {
    qint64 size = 0;
    bool databaseHeader = false; // starts as an engine file does
    qint64 pageSize = 0;
    // The page count the header declares; 0 when the header does not say.
    qint64 declaredPages = 0;
    // A log beside the file with pages not yet copied in (after a crash, or
    // while another copy of the program works); the file may then be short.
    bool logPending = false;
    // Every table in the file, with its column names in order. Read only
    // when the header is a database's.
    std::vector<std::pair<QString, QStringList>> tables;
};

// Throws DbError with the engine's number and text when the file cannot be
// read, or its schema is damaged.
BookFileLayout ReadBookFileLayout(const QString &path);

// The engine's full check of every page and index, read-only: the problems
// it reports, empty when it finds none.
QStringList IntegrityProblems(const QString &path);

// Whether a row of the table holds exactly `value` in the column, read as
// the two above read (nothing written to the file or beside it). Throws
// DbError.
bool BookFileHoldsValue(const QString &path, const QString &table, const QString &column, const QString &value);
