/*
 * Keeps the declared tables in one process-wide list and builds index SQL from a declaration.
 * Declaring and looking up lock the same mutex, and a table is found only once it has been
 * declared.
 */
#include "platform/TableDeclaration.h"

#include "platform/SqlIdentifier.h"

#include <algorithm>
#include <mutex>

namespace {

struct Declarations {
    std::mutex mutex; // a book may be opened from a worker thread too
    std::vector<TableSpec> tables;
};

Declarations &BookDeclarations()
{
    static Declarations declarations;
    return declarations;
}

// The caller holds the mutex for as long as it uses the iterator, since another declaration may
// grow the vector and move its elements.
std::vector<TableSpec>::iterator FindTable(std::vector<TableSpec> &tables, const QString &name)
{
    return std::find_if(tables.begin(), tables.end(), [&](const TableSpec &table) {
        return SameTableName(table.name, name);
    });
}

} // namespace

bool SameTableName(const QString &one, const QString &other)
{
    return one.compare(other, Qt::CaseInsensitive) == 0;
}

// Compares with case, unlike table names: "Name" does not find "name".
int TableSpec::columnPosition(const QString &column) const
{
    for (std::size_t position = 0; position < columns.size(); ++position)
        if (columns[position].name == column)
            return int(position);
    return -1;
}

void DeclareBookTables(const std::vector<TableSpec> &tables)
{
    Declarations &declarations = BookDeclarations();
    const std::lock_guard lock(declarations.mutex);
    for (const TableSpec &table : tables) {
        // A table declared again, in whatever case, replaces the old one at its position instead
        // of adding a second.
        const auto found = FindTable(declarations.tables, table.name);
        if (found == declarations.tables.end())
            declarations.tables.push_back(table);
        else
            *found = table;
    }
}

std::optional<TableSpec> DeclaredTable(const QString &name)
{
    Declarations &declarations = BookDeclarations();
    const std::lock_guard lock(declarations.mutex);
    const auto found = FindTable(declarations.tables, name);
    if (found == declarations.tables.end())
        return std::nullopt;
    // The copy is made before the lock is released, so later declarations do not reach it.
    return *found;
}

QStringList IndexStatements(const TableSpec &table)
{
    QStringList statements;
    for (const QStringList &index : table.indexes) {
        QStringList quoted;
        for (const QString &column : index)
            quoted << Quote(column);
        // For a table T, the index on a and b is named T_a_b, joined first and then quoted as one
        // name.
        statements << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                          .arg(Quote(table.name + u'_' + index.join(u'_')), Quote(table.name), quoted.join(u','));
    }
    return statements;
}
