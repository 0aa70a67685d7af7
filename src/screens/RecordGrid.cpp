#include "screens/RecordGrid.h"

#include "screens/RecordListModel.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

RecordGrid::RecordGrid(QWidget *parent) : QTableView(parent), model_(new RecordListModel(this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void RecordGrid::refresh(const Recordset &recordset)
{
    const int down = verticalScrollBar()->value();
    const int across = horizontalScrollBar()->value();
    if (model_->refresh(recordset)) {
        verticalScrollBar()->setValue(down);
        horizontalScrollBar()->setValue(across);
    }
    const int first = std::max(rowAt(0), 0);
    const int last = rowAt(viewport()->height() - 1);
    model_->readRows(first, last >= 0 ? last : first + RowCache::ChunkRows - 1);
}
