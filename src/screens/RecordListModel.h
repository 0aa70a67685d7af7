#pragma once

#include "screens/RowCache.h"

#include <QAbstractTableModel>
#include <memory>

// The rows of a grid source for a read-only grid: one grid row per row,
// one column per column, headed by the column names. The model owns its
// source; values are read in chunks when a row is first shown, as they
// stood at the last refresh.
class RecordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordListModel(QObject *parent = nullptr);
    ~RecordListModel() override;

    // Shows the source's rows as they are now. Throws DbError; the model
    // then shows what it showed before.
    void show(std::unique_ptr<GridSource> source);
    // Shows the source with no rows yet, its count to be taken elsewhere:
    // then beginRefresh and countTaken as for a changed table.
    void showUncounted(std::unique_ptr<GridSource> source);
    bool hasSource() const { return source_ != nullptr; }
    GridSource *source() const { return source_.get(); }
    // Shows the rows anew when the book changed since the last refresh and
    // returns true; the view keeps its place. Throws DbError.
    bool refreshIfChanged();
    // refreshIfChanged with the count taken elsewhere: true when the book
    // changed, the source then lent until countTaken; meanwhile the rows
    // held are shown as they were, the others empty.
    bool beginRefresh();
    // The count is in (or failed: the rows held stay, the next refresh
    // counts again); the rows are shown anew, the view keeping its place.
    void countTaken(bool counted);
    // Lets go of the source's picture while nothing is shown.
    void release();
    // While lent, the source is read by someone else (an export on its own
    // thread): the model shows the rows it holds, others empty until the
    // source comes back.
    void lendSource(bool lent);
    // Reads the rows from first to last now rather than when painted.
    // Throws DbError.
    void readRows(int first, int last);
    int chunksHeld() const { return rows_.chunksHeld(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void takeCount();

    std::unique_ptr<GridSource> source_;
    int rowCount_ = 0;
    int columnCount_ = 0;
    bool lent_ = false;
    mutable bool missedWhileLent_ = false;
    mutable RowCache rows_;
};
