/*
 * Serves a grid source's rows to a Qt view as read-only text, keeping its own row and column
 * counts, which change only between Qt's begin and end calls. A refresh empties the row cache,
 * then adjusts the row count, and cells are read through the cache as the view asks for them.
 * While the source is lent, cells come from cached rows alone, and a flag records whether one was
 * missing, so that giving the source back repaints the view.
 */
#include "screens/RecordListModel.h"

#include "platform/DbError.h"
#include "screens/GridSource.h"

#include <algorithm>

RecordListModel::RecordListModel(QObject *parent) : QAbstractTableModel(parent) {}

RecordListModel::~RecordListModel() = default;

void RecordListModel::show(std::unique_ptr<GridSource> source)
{
    // A source that cannot be read leaves the rows shown as they were.
    source->refresh();
    beginResetModel();
    rows_.clear();
    source_ = std::move(source);
    rowCount_ = source_->rowCount();
    columnCount_ = source_->columnCount();
    endResetModel();
}

void RecordListModel::showUncounted(std::unique_ptr<GridSource> source)
{
    beginResetModel();
    rows_.clear();
    source_ = std::move(source);
    rowCount_ = 0;
    columnCount_ = source_->columnCount();
    endResetModel();
}

bool RecordListModel::refreshIfChanged()
{
    if (!source_ || !source_->refreshIfChanged())
        return false;
    // The old texts go before the new count is announced: the view may ask for cells as soon as
    // the signals run.
    rows_.clear();
    takeCount();
    return true;
}

bool RecordListModel::beginRefresh()
{
    if (!source_ || !source_->beginRefresh())
        return false;
    lent_ = true;
    return true;
}

void RecordListModel::countTaken(bool counted)
{
    if (!counted) {
        // No row changed, but cells that came up empty during the count still need the repaint
        // lendSource gives.
        lendSource(false);
        return;
    }
    lent_ = false;
    missedWhileLent_ = false; // every row is repainted anyway
    rows_.clear();
    takeCount();
}

void RecordListModel::takeCount()
{
    // Rows come and go at the end, so the view keeps its place and repaints
    // only what it shows.
    const int count = source_->rowCount();
    // With 10 rows shown, a count of 13 inserts rows 10 to 12, and a count of 7 removes rows 7 to
    // 9.
    if (count > rowCount_) {
        beginInsertRows({}, rowCount_, count - 1);
        rowCount_ = count;
        endInsertRows();
    } else if (count < rowCount_) {
        beginRemoveRows({}, count, rowCount_ - 1);
        rowCount_ = count;
        endRemoveRows();
    }
    if (rowCount_ > 0)
        emit dataChanged(index(0, 0), index(rowCount_ - 1, columnCount_ - 1));
}

void RecordListModel::release()
{
    if (source_)
        source_->release();
}

void RecordListModel::lendSource(bool lent)
{
    lent_ = lent;
    if (lent || !missedWhileLent_)
        return;
    missedWhileLent_ = false;
    if (rowCount_ > 0)
        emit dataChanged(index(0, 0), index(rowCount_ - 1, columnCount_ - 1));
}

void RecordListModel::readRows(int first, int last)
{
    if (rowCount_ == 0)
        return;
    rows_.readRows(*source_, std::max(first, 0), std::min(last, rowCount_ - 1));
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rowCount_;
}

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= rowCount_)
        return {};
    if (lent_) {
        const QStringList *held = rows_.held(index.row());
        // Stays set once any cell was missing, until the source comes back.
        missedWhileLent_ = missedWhileLent_ || !held;
        return held ? held->value(index.column()) : QString();
    }
    try {
        return rows_.row(*source_, index.row()).value(index.column());
    } catch (const DbError &error) {
        // The exception must not travel through Qt's painting code. The cache now holds the failed
        // chunk as blanks, so its other cells neither read nor report again.
        ReportReadFailureLater(const_cast<RecordListModel *>(this), error);
        return QString();
    }
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < columnCount_ ? QVariant(source_->columnName(section)) : QVariant();
    return section + 1;
}

Qt::ItemFlags RecordListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
