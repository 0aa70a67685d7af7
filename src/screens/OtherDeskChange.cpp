/*
 * Sorts the columns another user changed in a row into three groups and words the messages that
 * show them. Compare builds the Changes that StoreOverQuestion and KeptNote turn into text, while
 * ChangedColumns makes a plain list that NotDeleted takes as finished text. Rows are matched by
 * position, and values are compared and shown through DisplayText, so two values that display
 * alike count as unchanged. The functions keep no state between calls.
 */
#include "screens/OtherDeskChange.h"

#include "screens/DisplayText.h"

#include <algorithm>

using OtherDeskChange::Changes;
using OtherDeskChange::Column;

namespace {

// Long or several-line texts show their start, so the box stays readable.
constexpr int ShownLength = 40;

const QString LineBreak = QStringLiteral("\r\n");
const QString Paragraph = QStringLiteral("\r\n\r\n");
const QString Changed = QStringLiteral("该记录已被其他用户修改。\r\n\r\n");

QString Shown(const QVariant &value)
{
    const QString text = DisplayText(value);
    if (text.isEmpty())
        return QStringLiteral("（空）");
    // The text ends at the first carriage return or line feed, whichever comes earlier: "ab\r\ncd"
    // gives end = 2 and shows as "ab…".
    qsizetype end = text.size();
    for (const QChar stop : {u'\r', u'\n'})
        if (const qsizetype at = text.indexOf(stop); at >= 0)
            end = std::min(end, at);
    // Shown whole when it has no line break and fits: 40 characters pass as they are, 41 become
    // the first 40 and the ellipsis.
    if (end == text.size() && end <= ShownLength)
        return text;
    return text.left(std::min<qsizetype>(end, ShownLength)) + QStringLiteral("…");
}

// "column：value as stored", one per column.
QStringList StoredValues(const QList<Column> &columns)
{
    QStringList lines;
    for (const Column &column : columns)
        lines << column.name + QStringLiteral("：") + Shown(column.stored);
    return lines;
}

// "column：对方为 stored<yours>value", one per column.
QStringList BothValues(const QList<Column> &columns, const QString &yours)
{
    QStringList lines;
    for (const Column &column : columns)
        lines << column.name + QStringLiteral("：对方为 ") + Shown(column.stored) + yours + Shown(column.yours);
    return lines;
}

QString Section(const QString &heading, const QStringList &lines)
{
    return heading + LineBreak + lines.join(LineBreak);
}

// What becomes of the other user's changes that the operator entered
// nothing over: kept as stored, or worked out again from the entries.
QStringList KeptAndWorkedOut(const Changes &changes)
{
    QStringList sections;
    if (!changes.kept.isEmpty())
        sections << Section(QStringLiteral("对方的以下修改与您的输入不冲突，保留对方保存的值："),
                            StoredValues(changes.kept));
    if (!changes.workedOut.isEmpty())
        sections << Section(QStringLiteral("以下内容按您的输入重新得出："),
                            BothValues(changes.workedOut, QStringLiteral("，现为 ")));
    return sections;
}

} // namespace

namespace OtherDeskChange {

QString ChangedColumns(const QStringList &columns, const QVariantList &asRead, const QVariantList &stored)
{
    QList<Column> changed;
    // A column past the end of asRead counts as changed; one past the end of stored has no value
    // to show and is left out.
    for (int i = 0; i < columns.size() && i < stored.size(); ++i)
        if (i >= asRead.size() || DisplayText(asRead[i]) != DisplayText(stored[i]))
            changed << Column{columns[i], stored[i], {}};
    return StoredValues(changed).join(LineBreak);
}

Changes Compare(const QStringList &columns, const QVariantList &asRead, const QVariantList &stored,
                const QVariantList &storedEntries, const QVariantList &merged, const QList<bool> &entered)
{
    Changes changes;
    for (int i = 0; i < columns.size() && i < stored.size(); ++i) {
        if (i < asRead.size() && DisplayText(asRead[i]) == DisplayText(stored[i]))
            continue;
        // True where the column has a field and the entries change what that field gives. With "5"
        // from the stored row and "7" merged, the save would replace the other user's value; with
        // "5" in both, or an invalid merged value, the column counts as kept.
        const bool storedOver = i < merged.size() && i < storedEntries.size() && merged[i].isValid()
            && DisplayText(merged[i]) != DisplayText(storedEntries[i]);
        if (!storedOver)
            changes.kept << Column{columns[i], stored[i], {}};
        else if (i < entered.size() && entered[i])
            changes.overwritten << Column{columns[i], stored[i], merged[i]};
        else
            changes.workedOut << Column{columns[i], stored[i], merged[i]};
    }
    return changes;
}

QString StoreOverQuestion(const Changes &changes)
{
    // This section is written even for an empty list, so the question fits Changes that have
    // something in overwritten. The sections after it appear only when they have lines.
    const QStringList sections = QStringList{Section(QStringLiteral("以下内容您和对方都修改了："),
                                                     BothValues(changes.overwritten, QStringLiteral("，您的输入为 ")))}
        + KeptAndWorkedOut(changes);
    return Changed + sections.join(Paragraph)
        + QStringLiteral("\r\n\r\n是否用您的输入覆盖对方的修改？\r\n"
                         "选“是”保存您的输入，选“否”放弃您的输入并显示对方保存的记录。");
}

QString KeptNote(const Changes &changes)
{
    // Columns in changes.overwritten are not listed here; StoreOverQuestion is what shows them.
    return Changed + KeptAndWorkedOut(changes).join(Paragraph) + QStringLiteral("\r\n\r\n您的输入将与之一起保存。");
}

QString NotDeleted(const QString &changedColumns)
{
    return QStringLiteral("该记录已被其他用户修改，没有删除。对方保存的是：\r\n") + changedColumns
        + QStringLiteral("\r\n\r\n现在显示的是对方保存的记录。");
}

} // namespace OtherDeskChange
