#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class Connection;

// The start-up check of the book file, made before anything is written to
// it: the file must be a whole database holding the book's tables with their
// columns by name and in order (more tables, or columns after the last, are
// let be). A book made before the change log may lack that table, which the
// start-up adds (AddChangeLog); a change log that is there must be whole.
// Returns one Chinese line per problem found; empty when the file is a book.
// Throws DbError when the engine cannot read the file at all.
QStringList BookFileProblems(const QString &path);

// The message that refuses such a file, naming the file and its problems.
QString BookRefusalText(const QString &path, const QStringList &problems);

// The same check of the tables and their columns for a book on a server.
QStringList ServerBookProblems(const Connection &book);
QString ServerBookRefusalText(const QString &conninfo, const QStringList &problems);

// The check of the tables and columns found, by table name in order.
QStringList TableProblems(const std::vector<std::pair<QString, QStringList>> &tables);
