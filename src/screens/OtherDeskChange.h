#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// What the operator is told when a change or delete of the row shown was
// refused because another user changed or deleted that row since it was
// read: the other user's values, so that nothing is stored over them unseen.
namespace OtherDeskChange {

inline const QString ChangedTitle = QStringLiteral("记录已被修改");
inline const QString DeletedTitle = QStringLiteral("记录已被删除");
inline const QString Deleted = QStringLiteral("该记录已被其他用户删除，您的修改无法保存。");
inline const QString DeletedBeforeDelete = QStringLiteral("该记录已被其他用户删除。");

// The columns the other user changed, one line each, "column：value" with the
// value as it is stored now. `asRead` and `stored` are whole rows in the
// columns' order.
QString ChangedColumns(const QStringList &columns, const QVariantList &asRead, const QVariantList &stored);
// The Yes/No question after a refused save: Yes stores the operator's
// entries over the other user's change, No drops them.
QString StoreOverQuestion(const QString &changedColumns);
// The notice after a refused delete: nothing was deleted, the row shown is
// the other user's.
QString NotDeleted(const QString &changedColumns);

} // namespace OtherDeskChange
