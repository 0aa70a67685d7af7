#include "screens/BoundListModel.h"

#include "platform/DbError.h"
#include "screens/GridSource.h"

#include <QComboBox>

BoundListModel::BoundListModel(QObject *parent) : QAbstractListModel(parent) {}

BoundListModel::~BoundListModel() = default;

void BoundListModel::bind(const Connection &book, const QString &table, const QString &column)
{
    // Taken before the rows are counted: a change after it makes the next
    // bind read again.
    const TableStamp now = StampOf(book, table);
    const int known = now == knownAt_ ? knownCount_ : -1;
    knownCount_ = -1;
    if (source_ && table == table_ && column == column_ && now == seen_)
        return;
    beginResetModel();
    rows_.clear();
    source_.reset();
    rowCount_ = 0;
    seen_ = TableStamp();
    try {
        auto source = GridSource::Table(book, table, {column});
        // A fresh connection counts with a cold cache: a count taken on the
        // book's connection of the same rows is as good.
        if (known >= 0)
            source->refreshKnowingCount(known);
        else
            source->refresh();
        // A list is read again at the next bind after its table changed, so
        // it holds no picture between reads: a held one would keep the
        // book's log from being checkpointed for as long as the window is
        // open.
        source->release();
        source_ = std::move(source);
    } catch (const DbError &) {
        endResetModel();
        throw;
    }
    table_ = table;
    column_ = column;
    seen_ = now;
    rowCount_ = source_->rowCount();
    ++reads_;
    endResetModel();
}

void BoundListModel::knowCount(int count, const TableStamp &countedAt)
{
    knownCount_ = count;
    knownAt_ = countedAt;
}

int BoundListModel::rowOf(qint64 rowid) const
{
    if (!source_)
        return -1;
    const int row = source_->positionOf(rowid);
    return row < rowCount_ ? row : -1;
}

int BoundListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rowCount_;
}

QVariant BoundListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount_ || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    try {
        return rows_.row(*source_, index.row()).value(0);
    } catch (const DbError &error) {
        ReportReadFailureLater(const_cast<BoundListModel *>(this), error);
        return QString();
    }
}

void BindPicker(QComboBox *picker, BoundListModel *model, const Connection &book, const QString &table,
                const QString &column)
{
    const QString shown = picker->currentText();
    model->bind(book, table, column);
    if (picker->model() != model)
        picker->setModel(model);
    // A combo box picks its first item when it gets a list; a bound picker
    // keeps the text it had.
    picker->setCurrentIndex(-1);
    picker->setEditText(shown);
}
