#pragma once

#include "platform/TableChanges.h"
#include "screens/RowCache.h"

#include <QAbstractListModel>
#include <memory>

class Connection;
class QComboBox;

// The item list of a bound picker: one column of a table, in rowid order,
// used as both the list and the bound column. Binding counts the rows; the
// texts are read in chunks only when the list shows them, from the list's
// own picture of the book (GridSource), so a list of any length binds at
// once and a picker that only shows a value reads none of it.
class BoundListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit BoundListModel(QObject *parent = nullptr);
    ~BoundListModel() override;

    // Makes the table's column, as it is now, the item list; a list that
    // already holds it and whose table has not changed since is left as it
    // is, reading nothing. Throws DbError.
    void bind(const Connection &book, const QString &table, const QString &column);
    // The list row of the table's row with this rowid, -1 when the list
    // holds none; reads no other row of the list. Throws DbError.
    int rowOf(qint64 rowid) const;
    // The table's row count as the row source just counted it, at a stamp
    // taken before: the next bind takes it instead of counting again on the
    // list's own connection, when the table's stamp is still the same.
    void knowCount(int count, const TableStamp &countedAt);
    // How many times binding read the table: for checks that nothing was.
    int reads() const { return reads_; }
    int chunksHeld() const { return rows_.chunksHeld(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::unique_ptr<GridSource> source_;
    QString table_;
    QString column_;
    TableStamp seen_;
    int rowCount_ = 0;
    int reads_ = 0;
    int knownCount_ = -1;
    TableStamp knownAt_;
    mutable RowCache rows_;
};

// Makes the model the picker's item list, bound to the table's column,
// keeping the text the picker shows. Throws DbError.
void BindPicker(QComboBox *picker, BoundListModel *model, const Connection &book, const QString &table,
                const QString &column);
