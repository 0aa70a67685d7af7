/*
 * Turns a table declaration into SQL text, CREATE TABLE first because the index statements after
 * it name that table.
 */
#include "platform/SqliteSchema.h"

#include "platform/SqlIdentifier.h"

namespace {

QString ColumnDefinition(const ColumnSpec &column)
{
    const QString name = Quote(column.name);
    QString sql = name + (column.kind == ColumnKind::Number ? QStringLiteral(" REAL") : QStringLiteral(" TEXT"));
    if (column.ignoreCase)
        sql += QStringLiteral(" COLLATE NOCASE");
    // In a STRICT table a REAL column holds only numbers or NULL, and no number equals a text in
    // SQLite, so there the check passes and NOT NULL does the work.
    if (column.required)
        sql += QStringLiteral(" NOT NULL CHECK(%1 <> '')").arg(name);
    if (column.unique)
        sql += QStringLiteral(" UNIQUE");
    return sql;
}

} // namespace

QStringList SqliteCreateStatements(const TableSpec &table)
{
    QStringList columns;
    for (const ColumnSpec &column : table.columns)
        columns << ColumnDefinition(column);
    QStringList statements{QStringLiteral("CREATE TABLE %1 (%2) STRICT").arg(Quote(table.name), columns.join(u','))};
    statements << IndexStatements(table);
    return statements;
}
