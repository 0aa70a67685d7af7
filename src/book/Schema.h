#pragma once

#include "platform/TableDeclaration.h"

#include <QString>
#include <vector>

class Connection;

// The nine tables of the book, the eight the windows keep and the change log
// the recordsets write beside them (ChangeLogTable), declared once: the
// database tool creates them from this and the tests build their fresh
// databases from it too. The first use hands them to the recordsets
// (DeclareBookTables); the program's start-up check of the book file and
// CreateSchema both make that use.
const std::vector<TableSpec> &BookTables();

// The declaration of one of the book's tables by its name, or null when the
// book has no table of that name.
const TableSpec *BookTable(const QString &name);

// The position of a column in one of the book's tables, or -1 when the table
// declares no such column.
int ColumnPosition(const QString &table, const QString &column);

// Creates every table and index in one transaction.
void CreateSchema(Connection &connection);

// The book's tables that this book holds: all of them, but for the change
// log in a book made before it existed.
std::vector<TableSpec> BookTablesIn(const Connection &book);

// A book made before the change log existed gains it, and nothing else, in
// one transaction (taken with the book's write lock, so two desks starting
// together add it once). Returns whether it was added: false when the book
// had it already. Throws DbError.
bool AddChangeLog(Connection &connection);

// Stores a sign-in user; the password must already be in its stored form.
void InsertUser(Connection &connection, const QString &name, const QString &storedPassword, const QString &rights);
