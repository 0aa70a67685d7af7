#pragma once

#include "TestDatabase.h"

#include "book/Schema.h"
#include "platform/SqlIdentifier.h"

#include <QStringList>

// A table's columns as the book declares them, in order: what `SELECT *`
// gives on a book file, without the hidden key column a server book's
// tables carry last.
inline QStringList DeclaredColumns(const QString &table)
{
    QStringList names;
    if (const TableSpec *declared = BookTable(table))
        for (const ColumnSpec &column : declared->columns)
            names << column.name;
    return names;
}

// The table's rows in those columns; `rest` follows the FROM clause
// (a WHERE, an ORDER BY), its placeholders bound to `parameters`.
inline QList<QVariantList> StoredRows(TestDatabase &db, const QString &table,
                                      const QString &rest = QStringLiteral("ORDER BY rowid"),
                                      const QVariantList &parameters = {})
{
    QStringList quoted;
    for (const QString &name : DeclaredColumns(table))
        quoted << Quote(name);
    return db.rows(QStringLiteral("SELECT %1 FROM %2 %3").arg(quoted.join(QStringLiteral(", ")), Quote(table), rest),
                   parameters);
}
