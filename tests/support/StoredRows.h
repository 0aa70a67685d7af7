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

// Rows `first` to `first + count - 1` of the table, every column filled by
// its kind and telling the row apart: a text is the column's name and the
// row's number ("员工编号2"), a number the row's number, a date a day in May
// 2006 ("2006-05-02"), a date-time that day at 08:30.
inline void InsertSampleRows(TestDatabase &db, const QString &table, int first, int count)
{
    const TableSpec *declared = BookTable(table);
    QStringList names;
    QStringList marks;
    for (const ColumnSpec &column : declared->columns) {
        names << Quote(column.name);
        marks << QStringLiteral("?");
    }
    for (int row = first; row < first + count; ++row) {
        const QString day = QStringLiteral("2006-05-%1").arg(row, 2, 10, QLatin1Char('0'));
        QVariantList values;
        for (const ColumnSpec &column : declared->columns) {
            switch (column.kind) {
            case ColumnKind::Number:
                values << double(row);
                break;
            case ColumnKind::Date:
                values << day;
                break;
            case ColumnKind::DateTime:
                values << day + QStringLiteral(" 08:30:00");
                break;
            case ColumnKind::Text:
            case ColumnKind::LongText:
                values << column.name + QString::number(row);
                break;
            }
        }
        db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(Quote(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
    }
}
