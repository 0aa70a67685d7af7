/*
 * Turns one stored write of a row into change log rows and builds the SQL that inserts them.
 * LogRowsOf compares the values before and after as text and yields six shared values plus three
 * for each differing column. Flattened by parameters(), they line up with the numbered
 * placeholders that ChangeLogInsertSql writes for the same number of rows. The column order in
 * ChangeLogTable ties these steps together, so it can only change along with them.
 */
#include "platform/ChangeLog.h"

#include "platform/SqlIdentifier.h"

#include <QDate>
#include <cmath>

namespace {

const QString EmployeeCode = QStringLiteral("员工编号");

QString KindText(RowChange::Kind kind)
{
    switch (kind) {
    case RowChange::Kind::Addition:
        return QStringLiteral("添加");
    case RowChange::Kind::Deletion:
        return QStringLiteral("删除");
    case RowChange::Kind::Change:
        break;
    }
    return QStringLiteral("修改");
}

// Empty when the column is not among those held, or when the list is shorter than the columns, as
// the empty list of an absent row is.
QString ValueOf(const RowChange &change, const QVariantList &values, const QString &column)
{
    const qsizetype position = change.columns.indexOf(column);
    return position >= 0 && position < values.size() ? LoggedValue(values[position]) : QString();
}

} // namespace

const QString &ChangeLogTableName()
{
    static const QString name = QStringLiteral("修改记录");
    return name;
}

TableSpec ChangeLogTable()
{
    const auto column = [](const char *name, ColumnKind kind = ColumnKind::Text) {
        return ColumnSpec{QString::fromUtf8(name), kind};
    };
    return {ChangeLogTableName(),
            {column("时间", ColumnKind::DateTime), column("用户名称"), column("表名"), column("员工编号"),
             column("记录"), column("操作"), column("列名"), column("原值", ColumnKind::LongText),
             column("新值", ColumnKind::LongText)},
            {}};
}

bool IsChangeLogTable(const QString &table)
{
    return SameTableName(table, ChangeLogTableName());
}

QString LoggedValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Whole numbers, most pay values, print the same digits without the
        // exact rounding to 15 places, which is slow.
        const double number = value.toDouble();
        // Below 1e15 the cast to qint64 is exact, so 1200.0 gives 1200. NaN and infinity fail the
        // first comparison and never reach the cast.
        if (std::abs(number) < 1e15 && number == std::trunc(number))
            return QString::number(qint64(number));
        // Fifteen significant digits drop binary rounding noise: 0.1 + 0.2 is logged as 0.3.
        return QString::number(number, 'g', 15);
    }
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        break;
    }
    return value.toString();
}

QVariantList ChangeLogRows::parameters() const
{
    QVariantList values = shared;
    for (const QVariantList &column : columns)
        values << column;
    return values;
}

ChangeLogRows LogRowsOf(const TableSpec &table, const RowChange &change, const QString &actor, const QDateTime &at)
{
    // The row as it was for a change or deletion, as it is for an addition.
    const QVariantList &named = change.kind == RowChange::Kind::Addition ? change.after : change.before;
    QStringList label;
    for (const QString &column : table.label)
        if (const QString value = ValueOf(change, named, column); !value.isEmpty())
            label << value;
    ChangeLogRows rows{{at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), actor, table.name,
                        ValueOf(change, named, EmployeeCode), label.join(u' '), KindText(change.kind)},
                       {}};
    for (qsizetype position = 0; position < change.columns.size(); ++position) {
        const QString before = position < change.before.size() ? LoggedValue(change.before[position]) : QString();
        const QString after = position < change.after.size() ? LoggedValue(change.after[position]) : QString();
        // The texts are compared before a secret is blanked, so a changed secret still gets its
        // row, with both values empty.
        if (before == after)
            continue;
        const int declared = table.columnPosition(change.columns[position]);
        const bool secret = declared >= 0 && table.columns[std::size_t(declared)].secret;
        rows.columns.push_back({change.columns[position], secret ? QString() : before, secret ? QString() : after});
    }
    // A change in which no text differs yields no rows, unlike an addition or deletion.
    if (rows.columns.empty() && change.kind != RowChange::Kind::Change)
        rows.columns.push_back({QString(), QString(), QString()});
    return rows;
}

QString ChangeLogInsertSql(int rows)
{
    const TableSpec log = ChangeLogTable();
    QStringList names;
    for (const ColumnSpec &column : log.columns)
        names << Quote(column.name);
    // Must equal the number of values LogRowsOf puts into shared.
    constexpr int Shared = 6;
    QStringList values;
    for (int row = 0; row < rows; ++row) {
        // Row 0 takes ?7 to ?9 and row 1 takes ?10 to ?12, while ?1 to ?6 repeat in each row. At
        // least one row is needed, since zero would leave VALUES without a list.
        const int first = Shared + 3 * row + 1;
        values << QStringLiteral("(?1,?2,?3,?4,?5,?6,?%1,?%2,?%3)").arg(first).arg(first + 1).arg(first + 2);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(Quote(log.name), names.join(u','), values.join(u','));
}
