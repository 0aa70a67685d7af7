/*
 * Fills the query screen's table box with the names from BookTables, in that order, leaving out
 * the tables that IsChangeLogTable recognises as the log's own.
 */
#include "administration/FrmChangeLog.h"

#include "book/Schema.h"
#include "platform/ChangeLog.h"

#include <QComboBox>

namespace {

// The tables whose writes the log holds.
QStringList LoggedTables()
{
    QStringList names;
    for (const TableSpec &table : BookTables())
        if (!IsChangeLogTable(table.name))
            names << table.name;
    return names;
}

} // namespace

FrmChangeLog::FrmChangeLog() : QueryScreen(QStringLiteral(":/query/FrmChangeLog.json"))
{
    findChild<QComboBox *>(QStringLiteral("CmbTable"))->addItems(LoggedTables());
}
