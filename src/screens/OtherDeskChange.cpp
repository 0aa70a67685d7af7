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

} // namespace

namespace OtherDeskChange {

QString ChangedColumns(const QStringList &columns, const QVariantList &asRead, const QVariantList &stored)
{
    QStringList lines;
    for (int i = 0; i < columns.size() && i < stored.size(); ++i)
        if (i >= asRead.size() || DisplayText(asRead[i]) != DisplayText(stored[i]))
            lines << columns[i] + QStringLiteral("：") + Shown(stored[i]);
    return lines.join(QStringLiteral("\r\n"));
}

QString StoreOverQuestion(const QString &changedColumns)
{
    return QStringLiteral("该记录已被其他用户修改，对方保存的是：\r\n") + changedColumns
        + QStringLiteral("\r\n\r\n是否用您的输入覆盖对方的修改？\r\n"
                         "选“是”保存您的输入，选“否”放弃您的输入并显示对方保存的记录。");
}

QString NotDeleted(const QString &changedColumns)
{
    return QStringLiteral("该记录已被其他用户修改，没有删除。对方保存的是：\r\n") + changedColumns
        + QStringLiteral("\r\n\r\n现在显示的是对方保存的记录。");
}

} // namespace OtherDeskChange
