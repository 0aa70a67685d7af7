#pragma once

#include "screens/RowCache.h"

#include <QAbstractListModel>

class QComboBox;

// The item list of a bound picker: one column of the rows a recordset
// holds, used as both the list and the bound column. The count comes from
// the recordset's membership; the texts are read in chunks as the list
// shows them, so a list of any length appears at once.
class BoundListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Makes the recordset, as it is now, the row source. Throws DbError.
    void bind(const Recordset &recordset, const QString &column);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    mutable RowCache rows_;
};

// Makes the model the picker's row source, bound to the recordset's column,
// keeping the text the picker shows. Throws DbError.
void BindPicker(QComboBox *picker, BoundListModel *model, const Recordset &recordset, const QString &column);
