#include "screens/BoundListModel.h"

#include "platform/DbError.h"
#include "platform/Recordset.h"

#include <QComboBox>

void BoundListModel::bind(const Recordset &recordset, const QString &column)
{
    const std::vector<int> columns{recordset.fieldPosition(column)};
    if (rows_.isCurrent(recordset, columns))
        return;
    beginResetModel();
    rows_.take(recordset, columns);
    endResetModel();
}

int BoundListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_.rowCount();
}

QVariant BoundListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    try {
        return rows_.row(index.row()).value(0);
    } catch (const DbError &error) {
        ReportReadFailureLater(const_cast<BoundListModel *>(this), error);
        return QString();
    }
}

void BindPicker(QComboBox *picker, BoundListModel *model, const Recordset &recordset, const QString &column)
{
    const QString shown = picker->currentText();
    model->bind(recordset, column);
    if (picker->model() != model)
        picker->setModel(model);
    // A combo box picks its first item when it gets a list; a bound picker
    // keeps the text it had.
    picker->setCurrentIndex(-1);
    picker->setEditText(shown);
}
