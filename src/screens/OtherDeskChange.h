#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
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

// A column the other user changed, with its value as stored now and, where
// the operator's entries would store over it, the operator's value.
struct Column {
    QString name;
    QVariant stored;
    QVariant yours;
};
// The other user's changes, parted by what a save of the operator's
// entries over the stored row does to them.
struct Changes {
    QList<Column> overwritten; // the operator entered these too, another value
    QList<Column> kept;        // the operator's entries leave these as stored
    QList<Column> workedOut;   // the window works these out again from the entries
};
// `asRead` and `stored` are whole rows; `storedEntries` holds, per column,
// what the fields give for the stored row, and `merged` what they give once
// the operator's own entries are back in (an invalid value: no field);
// `entered` tells the columns the operator enters from those the window
// fills or works out.
Changes Compare(const QStringList &columns, const QVariantList &asRead, const QVariantList &stored,
                const QVariantList &storedEntries, const QVariantList &merged, const QList<bool> &entered);

// The Yes/No question when the operator's entries would store over some of
// the other user's changes: Yes stores them over those (keeping the other
// user's other changes), No drops the entries.
QString StoreOverQuestion(const Changes &changes);
// The note when the operator entered nothing the other user changed: those
// changes stay (what the window works out from the entries aside), and the
// operator's entries are stored with them.
QString KeptNote(const Changes &changes);
// The notice after a refused delete: nothing was deleted, the row shown is
// the other user's.
QString NotDeleted(const QString &changedColumns);

} // namespace OtherDeskChange
