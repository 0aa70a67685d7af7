#include "screens/OtherDeskChange.h"

#include "screens/DisplayText.h"

#include <algorithm>

namespace {

// Long or several-line texts show their start, so the box stays readable.
constexpr int ShownLength = 40;

QString Shown(const QVariant &value)
{
    const QString text = DisplayText(value);
    if (text.isEmpty())
        return QStringLiteral("（空）");
    qsizetype end = text.size();
    for (const QChar stop : {u'\r', u'\n'})
        if (const qsizetype at = text.indexOf(stop); at >= 0)
            end = std::min(end, at);
    if (end == text.size() && end <= ShownLength)
        return text;
    return text.left(std::min<qsizetype>(end, ShownLength)) + QStringLiteral("…");
}

QString Lines(const QList<OtherDeskChange::Column> &columns)
{
    QStringList lines;
    for (const OtherDeskChange::Column &column : columns)
        lines << column.name + QStringLiteral("：") + Shown(column.stored);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

namespace OtherDeskChange {

QString ChangedColumns(const QStringList &columns, const QVariantList &asRead, const QVariantList &stored)
{
    QList<Column> changed;
    for (int i = 0; i < columns.size() && i < stored.size(); ++i)
        if (i >= asRead.size() || DisplayText(asRead[i]) != DisplayText(stored[i]))
            changed << Column{columns[i], stored[i], {}};
    return Lines(changed);
}

Changes Compare(const QStringList &columns, const QVariantList &asRead, const QVariantList &stored,
                const QVariantList &storedEntries, const QVariantList &merged)
{
    Changes changes;
    for (int i = 0; i < columns.size() && i < stored.size(); ++i) {
        if (i < asRead.size() && DisplayText(asRead[i]) == DisplayText(stored[i]))
            continue;
        const bool storedOver = i < merged.size() && i < storedEntries.size() && merged[i].isValid()
            && DisplayText(merged[i]) != DisplayText(storedEntries[i]);
        if (storedOver)
            changes.overwritten << Column{columns[i], stored[i], merged[i]};
        else
            changes.kept << Column{columns[i], stored[i], {}};
    }
    return changes;
}

QString StoreOverQuestion(const Changes &changes)
{
    QStringList overwritten;
    for (const Column &column : changes.overwritten)
        overwritten << column.name + QStringLiteral("：对方为 ") + Shown(column.stored) + QStringLiteral("，您的输入为 ")
                + Shown(column.yours);
    QString text = QStringLiteral("该记录已被其他用户修改。以下内容您和对方都修改了：\r\n")
        + overwritten.join(QStringLiteral("\r\n"));
    if (!changes.kept.isEmpty())
        text += QStringLiteral("\r\n\r\n对方的以下修改与您的输入不冲突，保留对方保存的值：\r\n") + Lines(changes.kept);
    return text
        + QStringLiteral("\r\n\r\n是否用您的输入覆盖对方的修改？\r\n"
                         "选“是”保存您的输入，选“否”放弃您的输入并显示对方保存的记录。");
}

QString KeptNote(const Changes &changes)
{
    return QStringLiteral("该记录已被其他用户修改。对方的修改与您的输入不冲突，保留对方保存的值：\r\n")
        + Lines(changes.kept) + QStringLiteral("\r\n\r\n您的输入将与之一起保存。");
}

QString NotDeleted(const QString &changedColumns)
{
    return QStringLiteral("该记录已被其他用户修改，没有删除。对方保存的是：\r\n") + changedColumns
        + QStringLiteral("\r\n\r\n现在显示的是对方保存的记录。");
}

} // namespace OtherDeskChange
