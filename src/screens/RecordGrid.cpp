#include "screens/RecordGrid.h"

#include "platform/DbError.h"
#include "screens/GridExport.h"
#include "screens/GridPrint.h"
#include "screens/GridSource.h"
#include "screens/RecordListModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <algorithm>
#include <utility>

RecordGrid::RecordGrid(QWidget *parent) : QTableView(parent), model_(new RecordListModel(this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    commands_ << GridPrint::PrintCommand();
}

RecordGrid::~RecordGrid() = default;

void RecordGrid::setSource(std::unique_ptr<GridSource> source)
{
    model_->show(std::move(source));
    readRowsInView();
}

void RecordGrid::refreshTable(const Connection &book, const QString &table)
{
    if (model_->hasSource())
        refreshIfChanged();
    else
        setSource(GridSource::Table(book, table));
}

void RecordGrid::refreshTableWhenShown(const Connection &book, const QString &table)
{
    if (isVisible()) {
        refreshTable(book, table);
        return;
    }
    // A grid that already shows rows renews them when shown again anyway.
    if (!model_->hasSource())
        due_ = DueTable{&book, table};
}

bool RecordGrid::refreshIfChanged()
{
    if (exporting_ || !model_->refreshIfChanged())
        return false;
    readRowsInView();
    return true;
}

int RecordGrid::chunksHeld() const
{
    return model_->chunksHeld();
}

void RecordGrid::readRowsInView()
{
    if (!isVisible())
        return;
    const int first = std::max(rowAt(0), 0);
    const int last = rowAt(viewport()->height() - 1);
    model_->readRows(first, last >= 0 ? last : first + RowCache::ChunkRows - 1);
}

void RecordGrid::contextMenuEvent(QContextMenuEvent *event)
{
    GridSource *source = model_->source();
    if (!source)
        return;
    exporting_ = true;
    GridExport::ShowMenu(this, *source, event->globalPos(), commands_);
    exporting_ = false;
}

void RecordGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (keepsPicture_)
        return;
    // While hidden the grid held no picture; what it shows again is the
    // book as it is now.
    try {
        if (const std::optional<DueTable> due = std::exchange(due_, std::nullopt))
            refreshTable(*due->book, due->table);
        else
            refreshIfChanged();
    } catch (const DbError &error) {
        ReportReadFailureLater(this, error);
    }
}

void RecordGrid::hideEvent(QHideEvent *event)
{
    if (!keepsPicture_)
        model_->release();
    QTableView::hideEvent(event);
}
