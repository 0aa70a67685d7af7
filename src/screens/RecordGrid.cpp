#include "screens/RecordGrid.h"

#include "platform/DbError.h"
#include "screens/GridCellDelegate.h"
#include "screens/GridExport.h"
#include "screens/GridHeader.h"
#include "screens/GridPrint.h"
#include "screens/GridSource.h"
#include "screens/RecordListModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

// What the window's thread and a count's thread share.
struct RecordGrid::Counting {
    std::mutex mutex;
    std::condition_variable finished;
    bool begun = false;
    bool dropped = false;
    bool done = false;
    std::optional<DbError> error;
};

RecordGrid::RecordGrid(QWidget *parent)
    : QTableView(parent), model_(new RecordListModel(this)), cells_(new GridCellDelegate(this)),
      runner_([](std::function<void()> work) { std::thread(std::move(work)).detach(); })
{
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setModel(model_);
    setItemDelegate(cells_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    commands_ << GridPrint::PrintCommand();
}

RecordGrid::~RecordGrid()
{
    // The source goes with the grid: a count still reading it is waited for,
    // its answer dropped.
    if (const std::shared_ptr<Counting> counting = std::exchange(counting_, nullptr)) {
        std::unique_lock lock(counting->mutex);
        counting->dropped = true;
        counting->finished.wait(lock, [&] { return !counting->begun || counting->done; });
    }
}

void RecordGrid::setSource(std::unique_ptr<GridSource> source)
{
    finishCounting();
    model_->show(std::move(source));
    // A new result starts at its top, also where the last one was scrolled
    // down: the view would otherwise keep its offset and read the new
    // result's end before its start.
    scrollToTop();
    readRowsInView();
}

void RecordGrid::refreshTable(const Connection &book, const QString &table)
{
    finishCounting();
    tableName_ = table;
    if (model_->hasSource())
        refreshIfChanged();
    else
        setSource(GridSource::Table(book, table));
}

void RecordGrid::refreshTableWhenShown(const Connection &book, const QString &table)
{
    if (isVisible()) {
        if (exporting_) {
            refreshTable(book, table);
        } else if (!model_->hasSource()) {
            showTableCountedOffThread(book, table);
        } else if (!counting_) {
            tableName_ = table;
            countInBackground();
        }
        return;
    }
    // A grid that already shows rows renews them when shown again anyway.
    if (!model_->hasSource())
        due_ = DueTable{&book, table};
}

void RecordGrid::showTableCountedOffThread(const Connection &book, const QString &table)
{
    finishCounting();
    tableName_ = table;
    std::unique_ptr<GridSource> source = GridSource::Table(book, table);
    if (source->countBound() <= CountedAtOnce) {
        setSource(std::move(source));
        return;
    }
    // The headings show at once, the rows when the count is in.
    model_->showUncounted(std::move(source));
    scrollToTop();
    countInBackground();
}

void RecordGrid::countInBackground()
{
    // The check for a change costs microseconds; only the count of a changed
    // table, in the picture just taken, goes off the window's thread.
    if (!model_->beginRefresh())
        return;
    auto counting = std::make_shared<Counting>();
    counting_ = counting;
    GridSource *source = model_->source();
    runner_([this, counting, source] {
        {
            std::lock_guard lock(counting->mutex);
            if (counting->dropped)
                return;
            counting->begun = true;
        }
        try {
            source->countNow();
        } catch (const DbError &error) {
            counting->error = error;
        }
        // Posted while the grid waits for `done`, so the grid is still there;
        // a grid gone meanwhile takes its posted calls with it.
        QMetaObject::invokeMethod(
            this, [this, counting] { takeCounted(counting); }, Qt::QueuedConnection);
        std::lock_guard lock(counting->mutex);
        counting->done = true;
        counting->finished.notify_all();
    });
}

void RecordGrid::finishCounting()
{
    const std::shared_ptr<Counting> counting = counting_;
    if (!counting)
        return;
    bool countHere = false;
    {
        std::unique_lock lock(counting->mutex);
        if (!counting->begun)
            countHere = counting->dropped = true;
        else
            counting->finished.wait(lock, [&] { return counting->done; });
    }
    if (countHere) {
        try {
            model_->source()->countNow();
        } catch (const DbError &error) {
            counting->error = error;
        }
    }
    takeCounted(counting);
}

void RecordGrid::takeCounted(const std::shared_ptr<Counting> &counting)
{
    if (counting != counting_)
        return; // taken already: a later answer is dropped
    counting_ = nullptr;
    // A failed count leaves the rows held; the next refresh counts again.
    model_->countTaken(!counting->error);
    try {
        if (counting->error)
            throw *counting->error;
        readRowsInView();
    } catch (const DbError &error) {
        ReportReadFailureLater(this, error);
    }
}

bool RecordGrid::refreshIfChanged()
{
    finishCounting();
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
    finishCounting();
    GridSource *source = model_->source();
    // The export reads the source on a thread of its own: meanwhile the
    // grid paints what it holds and reads nothing.
    exporting_ = true;
    model_->lendSource(true);
    GridExport::ShowMenu(this, source, source ? source->table() : tableName_, event->globalPos(), commands_);
    model_->lendSource(false);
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
            showTableCountedOffThread(*due->book, due->table);
        else
            refreshIfChanged();
    } catch (const DbError &error) {
        ReportReadFailureLater(this, error);
    }
}

void RecordGrid::changeEvent(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::PaletteChange)
        cells_->dropKeptTexts();
    QTableView::changeEvent(event);
}

void RecordGrid::hideEvent(QHideEvent *event)
{
    finishCounting();
    if (!keepsPicture_ && !exporting_)
        model_->release();
    // Shaped again in a moment when shown; meanwhile a hidden grid holds none.
    cells_->dropKeptTexts();
    QTableView::hideEvent(event);
}
