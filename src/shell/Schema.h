#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Connection;

// The eight tables of the book, declared once: the database tool creates
// them from this and the tests build their fresh databases from it too.
enum class ColumnKind { Text, LongText, Date, DateTime, Number };

struct ColumnSpec {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    bool required = false;
    bool unique = false;
    bool ignoreCase = false; // compared and kept unique without regard to letter case
};

struct TableSpec {
    QString name;
    std::vector<ColumnSpec> columns;
    std::vector<QStringList> indexes; // columns the pickers and queries look up
};

const std::vector<TableSpec> &BookTables();

// Creates every table and index in one transaction.
void CreateSchema(Connection &connection);

// Stores a sign-in user; the password must already be in its stored form.
void InsertUser(Connection &connection, const QString &name, const QString &storedPassword, const QString &rights);
