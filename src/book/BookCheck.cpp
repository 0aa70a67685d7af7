/*
 * Compares a book with the tables and columns that BookTables() declares and words the
 * differences. A file passes through stages, from emptiness and header to size and then tables,
 * and the first stage with a problem ends the check. A server book has its tables read over the
 * connection and joins at TableProblems. The refusal texts wrap the lines found.
 */
#include "book/BookCheck.h"

#include "book/Schema.h"
#include "platform/BookFile.h"
#include "platform/ChangeLog.h"
#include "platform/Connection.h"

#include <QDir>

namespace {

const QString ListSeparator = QStringLiteral("、");

using TableColumns = std::vector<std::pair<QString, QStringList>>;

const QStringList *FindColumns(const TableColumns &tables, const QString &table)
{
    // Table names are matched by SameTableName, whereas column names are later compared exactly.
    // The pointer returned leads into `tables` and is valid only as long as that is.
    for (const auto &[name, columns] : tables)
        if (SameTableName(name, table))
            return &columns;
    return nullptr;
}

QStringList DeclaredColumns(const TableSpec &table)
{
    QStringList names;
    for (const ColumnSpec &column : table.columns)
        names << column.name;
    return names;
}

// Columns missing by name first; a column in the wrong place only when none is missing,
// since one missing column moves every later one.
QStringList ColumnProblems(const QString &table, const QStringList &declared, const QStringList &found)
{
    QStringList missing;
    for (const QString &name : declared)
        if (!found.contains(name))
            missing << name;
    if (!missing.isEmpty())
        return {QStringLiteral("表“%1”缺少列：%2").arg(table, missing.join(ListSeparator))};
    // No declared name is missing here, so `found` is long enough for each position. With A, B, C
    // declared and A, C, B, D found, the line says column 2 should be B but is C; only the first
    // misplaced column is told, and an extra D at the end is no problem.
    for (qsizetype position = 0; position < declared.size(); ++position)
        if (found.at(position) != declared.at(position))
            return {QStringLiteral("表“%1”的第 %2 列应为“%3”，实为“%4”")
                        .arg(table)
                        .arg(position + 1)
                        .arg(declared.at(position), found.at(position))};
    return {};
}

QStringList SizeProblems(const BookFileLayout &layout)
{
    // The page size is tested first because the remainder would otherwise divide by zero. At 4096
    // bytes a page, a file of 36864 bytes is a whole 9 pages, yet it is refused if 10 are
    // declared. That comparison is left out while a log is pending or when no page count is
    // declared.
    if (layout.pageSize <= 0 || layout.size % layout.pageSize != 0
        || (!layout.logPending && layout.declaredPages > 0 && layout.size != layout.declaredPages * layout.pageSize))
        return {QStringLiteral("文件被截断或已损坏：长度 %1 字节，应为 %2 页 × %3 字节 = %4 字节")
                    .arg(layout.size)
                    .arg(layout.declaredPages)
                    .arg(layout.pageSize)
                    .arg(layout.declaredPages * layout.pageSize)};
    return {};
}

} // namespace

QStringList BookFileProblems(const QString &path)
{
    const BookFileLayout layout = ReadBookFileLayout(path);
    if (layout.size == 0)
        return {QStringLiteral("文件是空的（0 字节）")};
    if (!layout.databaseHeader)
        return {QStringLiteral("文件不是数据库文件")};
    const QStringList problems = SizeProblems(layout);
    if (!problems.isEmpty())
        return problems;
    return TableProblems(layout.tables);
}

QStringList ServerBookProblems(const Connection &book)
{
    TableColumns tables;
    for (const QString &table : book.tableNames())
        tables.emplace_back(table, book.columnNames(table));
    return TableProblems(tables);
}

QStringList TableProblems(const std::vector<std::pair<QString, QStringList>> &tables)
{
    QStringList problems;
    QStringList missingTables;
    for (const TableSpec &table : BookTables()) {
        const QStringList *found = FindColumns(tables, table.name);
        // A table that is present is checked column by column, the change log included; only the
        // absence of the change log is excused.
        if (found)
            problems << ColumnProblems(table.name, DeclaredColumns(table), *found);
        else if (table.name != ChangeLogTableName())
            missingTables << table.name;
    }
    // Missing tables share one line, put ahead of the column problems.
    if (!missingTables.isEmpty())
        problems.prepend(QStringLiteral("缺少表：%1").arg(missingTables.join(ListSeparator)));
    return problems;
}

QString ServerBookRefusalText(const QString &conninfo, const QStringList &problems)
{
    return QStringLiteral("数据库服务器上的账套（%1）不完整，程序不能使用它：\r\n").arg(conninfo)
        + problems.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n账套未作任何改动。");
}

QString BookRefusalText(const QString &path, const QStringList &problems)
{
    // Only the path goes through arg; the problem lines are joined on afterwards, so a percent
    // sign in them is left as it is.
    return QStringLiteral("数据库文件 %1 不是完整的账套，程序不能使用它：\r\n").arg(QDir::toNativeSeparators(path))
        + problems.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n文件未作任何改动。");
}
