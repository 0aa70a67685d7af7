#pragma once

#include "screens/RowCache.h"

#include <QAbstractTableModel>

// The rows of a table recordset for a read-only grid: one grid row per
// member, one column per table column, headed by the column names. The row
// count comes from the membership; values are read in chunks when a row is
// first shown, and kept until the next refresh.
class RecordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordListModel(QObject *parent = nullptr);

    // Takes the recordset's rows as they are now. Returns false, changing
    // nothing, when the grid would show the same. Throws DbError.
    bool refresh(const Recordset &recordset);
    // Reads the rows from first to last now rather than when painted.
    // Throws DbError.
    void readRows(int first, int last);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    mutable RowCache rows_;
};
