#pragma once

#include "platform/TableDeclaration.h"

#include <QStringList>

// The SQLite statements that create the table and its indexes, in order: a
// STRICT table whose required columns refuse NULL and the empty text.
QStringList SqliteCreateStatements(const TableSpec &table);
