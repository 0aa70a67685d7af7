#include "screens/RecordListModel.h"

#include "platform/DbError.h"
#include "platform/Recordset.h"

#include <algorithm>

RecordListModel::RecordListModel(QObject *parent) : QAbstractTableModel(parent) {}

bool RecordListModel::refresh(const Recordset &recordset)
{
    if (rows_.isCurrent(recordset))
        return false;
    if (recordset.recordCount() == rowCount() && recordset.fieldCount() == columnCount()) {
        // Same shape: the view keeps its place and repaints what it shows.
        rows_.take(recordset);
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return true;
    }
    beginResetModel();
    rows_.take(recordset);
    endResetModel();
    return true;
}

void RecordListModel::readRows(int first, int last)
{
    if (rowCount() == 0)
        return;
    rows_.readRows(std::max(first, 0), std::min(last, rowCount() - 1));
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_.rowCount();
}

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_.columnCount();
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    try {
        return rows_.row(index.row())[index.column()];
    } catch (const DbError &error) {
        ReportReadFailureLater(const_cast<RecordListModel *>(this), error);
        return QString();
    }
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < columnCount() ? QVariant(rows_.columnName(section)) : QVariant();
    return section + 1;
}

Qt::ItemFlags RecordListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
