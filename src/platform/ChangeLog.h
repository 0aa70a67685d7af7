#pragma once

#include "platform/TableDeclaration.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// The change log `修改记录`: one row per changed column of every addition,
// change and deletion a recordset stores in a declared table of the book,
// written in the same transaction as the write itself, so both are kept or
// neither. Nothing edits or deletes a log row.

const QString &ChangeLogTableName();
TableSpec ChangeLogTable();
bool IsChangeLogTable(const QString &table);

// One stored write of one row: the columns the recordset holds, with their
// values before the write (a change or deletion) and after it (an addition
// or change); a list is empty where the row was not there.
struct RowChange {
    enum class Kind { Addition, Change, Deletion };
    Kind kind = Kind::Change;
    QStringList columns;
    QVariantList before;
    QVariantList after;
};

// The log rows of one write: one per column whose value differs (the empty
// text and no value count as the same; a secret column without its values).
// An addition or deletion of a row whose every column is empty still gets
// one row, without a column.
// How an engine takes a write's log rows in one statement: a VALUES list of
// as many rows, or the per-row values as three lists (QStringList
// parameters), so that one statement serves every number of rows and binds
// nine values rather than 6 + 3 per row.
enum class LogRowsForm { ValuesList, Lists };

struct ChangeLogRows {
    QVariantList shared;                // 时间, 用户名称, 表名, 员工编号, 记录, 操作: the same in every row
    std::vector<QVariantList> columns;  // per row 列名, 原值, 新值
    QVariantList parameters(LogRowsForm form) const; // for ChangeLogInsertSql, in its order
};
ChangeLogRows LogRowsOf(const TableSpec &table, const RowChange &change, const QString &actor, const QDateTime &at);

// The insert of `rows` log rows in one statement, the shared values bound
// once; in the Lists form the same statement for any number of rows.
QString ChangeLogInsertSql(LogRowsForm form, int rows);

// A stored value as the log shows it.
QString LoggedValue(const QVariant &value);
