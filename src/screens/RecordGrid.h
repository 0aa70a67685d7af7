#pragma once

#include "screens/GridCommand.h"

#include <QList>
#include <QString>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>

class Connection;
class GridCellDelegate;
class GridSource;
class RecordListModel;

// A read-only grid that owns what it shows: the rows of a GridSource (a
// whole table, or a fixed query's result) as they stood at the last refresh,
// read lazily around what is in view, so a table of any size opens and
// scrolls at once. Closing whatever recordset the rows came from changes
// nothing here.
class RecordGrid : public QTableView {
    Q_OBJECT
public:
    explicit RecordGrid(QWidget *parent = nullptr);
    ~RecordGrid() override;

    // Shows the source's rows as they are now, from the top. Throws DbError.
    void setSource(std::unique_ptr<GridSource> source);
    // Shows every row of the book's table: the first time, from the top;
    // later, anew only when the book changed, keeping the place the operator
    // scrolled to. Nothing changed: nothing is read or repainted. Throws
    // DbError.
    void refreshTable(const Connection &book, const QString &table);
    // As refreshTable, for a grid that may be hidden: a hidden grid reads
    // nothing now, and shows the table as it is then once it is shown. A
    // shown grid counts off the window's thread: a changed table's rows
    // held stay shown until the count is in; a second call meanwhile leaves
    // it to the next. Its first count of a large table goes off the thread
    // too, the headings shown meanwhile (a small one's is counted at once).
    void refreshTableWhenShown(const Connection &book, const QString &table);
    // How the grid runs its counts off the window's thread (a thread of its
    // own each by default). Work not yet begun when the grid must read, or
    // closes, is dropped and does nothing when run.
    using Runner = std::function<void(std::function<void()> work)>;
    void setRunner(Runner runner) { runner_ = std::move(runner); }
    bool counting() const { return counting_ != nullptr; }
    // Renews the shown rows when the book changed; false when nothing did.
    // Throws DbError.
    bool refreshIfChanged();
    int chunksHeld() const;
    // The table whose headings the grid's export takes before its first rows.
    void setTableName(const QString &table) { tableName_ = table; }
    // For a query's result: the grid keeps its picture while hidden and shows
    // the same rows again, holding back the file's checkpoints meanwhile.
    void keepPictureWhileHidden() { keepsPicture_ = true; }
    // A command of the window's own in the context menu, after "打印…".
    void addCommand(const GridCommand &command) { commands_ << command; }

protected:
    // Right click or the context-menu key: the export and print commands,
    // the exports also before the grid has rows.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Counting;
    // A table of up to this many rowids is counted in a millisecond or two.
    static constexpr qint64 CountedAtOnce = 100000;
    void showTableCountedOffThread(const Connection &book, const QString &table);
    void countInBackground();
    // The count that is out comes in now: waited for when begun, dropped
    // (and taken here) when not.
    void finishCounting();
    void takeCounted(const std::shared_ptr<Counting> &counting);
    void readRowsInView();

    RecordListModel *model_;
    GridCellDelegate *cells_;
    bool exporting_ = false; // an export reads the picture: no refresh replaces it meanwhile
    bool keepsPicture_ = false;
    QString tableName_;
    // The table a hidden grid is to show once shown, when it shows none yet.
    struct DueTable {
        const Connection *book;
        QString table;
    };
    std::optional<DueTable> due_;
    QList<GridCommand> commands_;
    Runner runner_;
    std::shared_ptr<Counting> counting_;
};
