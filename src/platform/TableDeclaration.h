#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A table as the program declares it, in no engine's terms: each engine's
// schema code turns it into that engine's statements.
enum class ColumnKind { Text, LongText, Date, DateTime, Number };

struct ColumnSpec {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    bool required = false;   // neither missing nor the empty text
    bool unique = false;
    bool ignoreCase = false; // compared and kept unique without regard to letter case
    bool secret = false;     // the change log tells that it changed, never its values
};

struct TableSpec {
    QString name;
    std::vector<ColumnSpec> columns;
    std::vector<QStringList> indexes; // columns the pickers and queries look up
    // The columns whose values, joined by a blank, name a row to a reader of
    // the change log (a department's name, an employee's name and month).
    QStringList label = {};

    // The column's position in the table, or -1 when it has none of that name.
    int columnPosition(const QString &column) const;
};

// The CREATE INDEX statements of the table's declared indexes, in the SQL
// both engines take.
QStringList IndexStatements(const TableSpec &table);

// Whether two names name the same table: letter case aside, as the engines
// compare table names. Every look-up of a table by name goes through it.
bool SameTableName(const QString &one, const QString &other);

// The book's tables, handed over by the layer that declares them, so that a
// recordset knows a column's kind from its declaration rather than from the
// type the table was created with. A table declared again replaces its
// earlier declaration.
void DeclareBookTables(const std::vector<TableSpec> &tables);

// The declaration of the table of that name, letter case aside as the engine
// compares table names, or nothing when no table of that name was declared.
std::optional<TableSpec> DeclaredTable(const QString &name);
