// The list grid and the bound picker on the large book: the first screen of
// the 1,200,000-row attendance list, fixed queries' results, the list tab's
// tick in FrmCheck (the longest stall of the event loop while its timer
// runs), the memory of a sweep through the whole list, and a picker over
// 100,000 codes. Each figure is set beside the raw sqlite3 C API doing the
// same reads, and beside the least an operator needs (count(*) and the rows
// on screen); what is drawn also beside the toolkit's own floor.

#include "BenchRun.h"
#include "BookGenerator.h"
#include "Measure.h"
#include "RawDatabase.h"
#include "TaskCommands.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/BoundListModel.h"
#include "screens/Fields.h"
#include "screens/GridSource.h"
#include "screens/LockableComboBox.h"
#include "screens/RecordGrid.h"
#include "screens/RowCache.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"
#include "toolkit/Fonts.h"
#include "toolkit/MessageBox.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {

const QString Attendance = QStringLiteral("考勤信息");
// The sweep's step and the cap on the raw lookups by rowid follow this constant. The LIMIT 256 in
// RawFirstChunk and in the picker's code query is written out as a literal and does not follow it.
constexpr int ChunkRows = RowCache::ChunkRows;
// The sweep draws where the row number is a multiple of this and only reads in between. With
// chunks of 64 rows, for example, rows 0, 256 and 512 would be drawn and rows 64, 128 and 192 just
// read.
constexpr int DrawEveryRows = 256;
// Serves both as the shortened interval of FrmCheck's timer and as the other desk's pause between
// writes, so that about one write falls before each tick. Changing it moves both together, and
// with them the number of ticks in a watch.
constexpr int TickIntervalMs = 250;
constexpr int WatchMs = 4000;

// Results of the reads are added here so that the compiler cannot drop the work being timed. Being
// volatile does not make the additions atomic: they are made on the main thread, and the other
// desk's thread leaves Sink alone.
volatile unsigned long long Sink;

// The process's resident size now (not its peak), in MB.
double ResidentMb()
{
    // The second field of statm is the resident set counted in pages, so it is multiplied by the
    // page size: 25600 pages of 4096 bytes give 100 MB. If the file cannot be opened or does not
    // yield both numbers, the result is 0.
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Stalls {
    double longestMs = 0;
    double typicalMs = 0; // the median of the `count` longest
};

// The times the event loop went without serving a 1 ms probe timer while it
// ran for `ms`, what the operator feels as stalls: the longest, and the
// median of the `count` longest (one per tick when `count` ticks fall in).
Stalls StallsOver(int ms, int count)
{
    QElapsedTimer clock;
    QTimer probe;
    // The default coarse timer type may shift its timeouts, which would blur gaps of a few
    // milliseconds.
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    qint64 last = 0;
    std::vector<qint64> gaps;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // On an idle loop the gap is about 1 ms. A handler that holds the loop for 40 ms delays
        // the probe by as much, and since missed timeouts do not pile up, the stall shows as one
        // gap of about 40 ms and not as forty short ones.
        const qint64 now = clock.nsecsElapsed();
        gaps.push_back(now - last);
        last = now;
    });
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // The clock starts just before the probe, after everything else is set up, so that the first
    // gap, counted from zero, holds no preparation.
    clock.start();
    probe.start();
    loop.exec();
    probe.stop();
    std::sort(gaps.begin(), gaps.end(), std::greater<>());
    // The gaps are in descending order here, so the cut keeps the longest. With a count of 16 the
    // typical figure is element 8, the ninth longest; without the cut the thousands of idle gaps
    // of about 1 ms would swamp the median. When no timeout came at all, both figures stay 0.
    gaps.resize(std::min<size_t>(gaps.size(), count));
    if (gaps.empty())
        return {};
    return {double(gaps.front()) / 1e6, double(gaps[gaps.size() / 2]) / 1e6};
}

void PrintStalls(const QString &label, const Stalls &stalls)
{
    // The arg() with several arguments fills all places in one pass, so a percent sign with a
    // digit inside the label would not be taken for a place.
    PrintLine(QStringLiteral("%1: longest %2, typical %3")
                  .arg(label, DurationText(stalls.longestMs), DurationText(stalls.typicalMs)));
}

// The toolkit's floor: a bare grid whose model answers at once.
class ConstantModel : public QAbstractTableModel {
public:
    ConstantModel(int rows, int columns, QObject *parent = nullptr)
        : QAbstractTableModel(parent), rows_(rows), columns_(columns)
    {
    }
    int rowCount(const QModelIndex & = {}) const override { return rows_; }
    int columnCount(const QModelIndex & = {}) const override { return columns_; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Each cell of a row gives the same text, made from the row number alone: row 7 shows YG7
        // in all its columns. Other roles get an invalid QVariant, which leaves fonts, colours and
        // alignment to the view's defaults.
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("YG%1").arg(index.row())) : QVariant();
    }

private:
    int rows_;
    int columns_;
};

// The same reads a GridSource makes to show a table's first screen, on a
// connection of its own.
void RawFirstChunk(const QString &path, const char *table)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // The transaction makes the count, the two end rowids and the chunk come from one state of the
    // database, even if another connection commits in between. A plain BEGIN takes no lock by
    // itself; the state is fixed at the first read.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const std::string t = table;
    // The first element is spelled as a std::string because a braced list in a range-for needs
    // elements of one type; the others are strings already through the concatenation. Only the
    // first row of each statement is taken, which is all that they return.
    for (const std::string &sql : {std::string("PRAGMA data_version"), "SELECT count(*) FROM " + t,
                                   "SELECT rowid FROM " + t + " ORDER BY rowid LIMIT 1",
                                   "SELECT rowid FROM " + t + " ORDER BY rowid DESC LIMIT 1"}) {
        RawStatement statement(db, sql.c_str());
        statement.step();
        Sink = Sink + sqlite3_column_int64(statement.handle(), 0);
    }
    // The chunk is found by a lower bound on rowid and not by an OFFSET, so its cost does not grow
    // with its place in the table. Binding 1 starts it at the first row of a table whose rowids
    // count from 1.
    RawStatement chunk(db, ("SELECT rowid,* FROM " + t + " WHERE rowid>=? ORDER BY rowid LIMIT 256").c_str());
    chunk.bindInt64(1, 1);
    while (chunk.step())
        Sink = Sink + TouchColumns(chunk.handle());
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The least: count(*) and the rows on screen.
void RawLeast(sqlite3 *db, const char *table, int screenRows)
{
    // Both statements are prepared anew on each call, so preparing them is part of the raw time.
    // The caller passes an open connection, which leaves out the cost of opening one that
    // RawFirstChunk includes.
    const std::string t = table;
    RawStatement count(db, ("SELECT count(*) FROM " + t).c_str());
    count.step();
    Sink = Sink + sqlite3_column_int64(count.handle(), 0);
    RawStatement rows(db, ("SELECT * FROM " + t + " ORDER BY rowid LIMIT " + std::to_string(screenRows)).c_str());
    while (rows.step())
        Sink = Sink + TouchColumns(rows.handle());
}

void PrintFigure(const QString &label, double ms)
{
    PrintLine(QStringLiteral("%1: %2").arg(label, DurationText(ms)));
}

void PrintMemory(const QString &moment, double base)
{
    // Read once, so that the size and its difference from the base belong to the same moment. Only
    // the plus sign is added by hand, since a negative difference prints its own minus.
    const double now = ResidentMb();
    PrintLine(QStringLiteral("resident size %1: %2 MB (%3%4 MB)")
                  .arg(moment)
                  .arg(now, 0, 'f', 1)
                  .arg(now >= base ? QStringLiteral("+") : QString())
                  .arg(now - base, 0, 'f', 1));
}

void BareGrid(const BookGenerator &book, RawDatabase &raw, int rows)
{
    QWidget window;
    window.resize(1000, 600);
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new RecordGrid(&window);
    auto *floor = new QTableView(&window);
    layout->addWidget(grid);
    layout->addWidget(floor);
    floor->setFixedHeight(grid->height());
    window.show();
    Settle();
    // The viewport has its real height only after the window is shown and settled. The extra row
    // stands for the one cut off at the lower edge: 290 pixels of 30-pixel rows give 9 + 1 = 10.
    const int screenRows = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() + 1;

    // A new source is built on each call, so that every repetition pays for the whole opening and
    // nothing is carried over from the one before.
    const auto open = [&] { grid->setSource(GridSource::Table(ModMain::DBConn(), Attendance)); };
    PrintComparison(QStringLiteral("open the %1-row list: the grid's own source (connection, picture, count) and "
                                   "the first screen's chunk read, not drawn, vs the same reads")
                        .arg(rows),
                    Compare(11, open, [&] { RawFirstChunk(book.databasePath(), "考勤信息"); }));
    PrintComparison(QStringLiteral("open the %1-row list, not drawn, vs raw least (count(*) + %2 rows on screen)")
                        .arg(rows)
                        .arg(screenRows),
                    Compare(11, open, [&] { RawLeast(raw.handle(), "考勤信息", screenRows); }));
    ConstantModel constant(rows, 24);
    PrintComparison(QStringLiteral("draw the list's first screen (grab) vs the toolkit floor: a bare QTableView of "
                                   "%1 rows x 24 over a model that answers at once")
                        .arg(rows),
                    Compare(
                        11, [&] { Sink = Sink + grid->grab().width(); },
                        [&] {
                            // QTableView ignores setModel() with the model it already has. Taking
                            // the model away first makes each repetition set the view up again,
                            // headers included, before it draws.
                            floor->setModel(nullptr);
                            floor->setModel(&constant);
                            Sink = Sink + floor->grab().width();
                        }));
    // The model is a local declared after the window and so is destroyed before the view. The view
    // lets go of it here, and is hidden because the queries below use the grid alone.
    floor->setModel(nullptr);
    floor->hide();

    struct Query {
        QString label;
        QString where;
        QVariantList parameters;
        // The raw condition is kept apart from the grid's because the raw statements bind one text
        // only. Where the grid's condition has two parameters, the first is written into the raw
        // SQL and the second becomes ?1, so both select the same rows.
        const char *rawWhere;
        std::string rawParameter;
    };
    // Picks a code from the middle of the book: 1,200,000 rows give employee 50,000, half of the
    // 100,000 that main passes to Picker at the same scale.
    const std::string code = EmployeeCode(rows / 24);
    const QList<Query> queries{
        {QStringLiteral("one employee's rows (员工编号 = ?)"), QStringLiteral("员工编号 = ?"),
         {QString::fromStdString(code)}, "员工编号 = ?1", code},
        {QStringLiteral("one month's rows (年度 = ? AND 月份 = ?)"), QStringLiteral("年度 = ? AND 月份 = ?"),
         {QStringLiteral("2025"), QStringLiteral("03")}, "年度 = '2025' AND 月份 = ?1", "03"},
    };
    for (const Query &query : queries) {
        // Run once outside the timing, to learn the number of rows for the label and to stop on an
        // empty result, which would make the comparison say nothing.
        grid->setSource(GridSource::Query(ModMain::DBConn(), Attendance, query.where, query.parameters));
        const int found = grid->model()->rowCount();
        if (found == 0)
            Fail(query.label + QStringLiteral(": no row found"));
        const auto show = [&] {
            grid->setSource(GridSource::Query(ModMain::DBConn(), Attendance, query.where, query.parameters));
        };
        // These statements are prepared once, outside the timed part, and reset after each use.
        // The raw side therefore pays for binding and stepping only.
        RawStatement rowids(raw.handle(), (std::string("SELECT rowid FROM 考勤信息 WHERE ") + query.rawWhere).c_str());
        RawStatement byRowid(raw.handle(), "SELECT * FROM 考勤信息 WHERE rowid=?");
        PrintComparison(QStringLiteral("query result, %1, %2 rows, first screen read (not drawn) vs the same reads "
                                       "(its rowids, then the first chunk by rowid)")
                            .arg(query.label)
                            .arg(found),
                        Compare(7, show, [&] {
                            std::vector<long long> result;
                            rowids.bindText(1, query.rawParameter.c_str());
                            while (rowids.step())
                                result.push_back(sqlite3_column_int64(rowids.handle(), 0));
                            rowids.reset();
                            // All the matching rowids are collected, but full rows are read only
                            // for the first chunk. A result of 12 rows, shorter than a chunk, is
                            // read whole; the bound keeps the index inside the vector.
                            for (size_t i = 0; i < std::min<size_t>(result.size(), ChunkRows); ++i) {
                                byRowid.bindInt64(1, result[i]);
                                if (byRowid.step())
                                    Sink = Sink + TouchColumns(byRowid.handle());
                                byRowid.reset();
                            }
                        }));
        RawStatement count(raw.handle(),
                           (std::string("SELECT count(*) FROM 考勤信息 WHERE ") + query.rawWhere).c_str());
        RawStatement least(raw.handle(), (std::string("SELECT * FROM 考勤信息 WHERE ") + query.rawWhere + " LIMIT " +
                                          std::to_string(screenRows))
                                             .c_str());
        PrintComparison(QStringLiteral("query result, %1 vs raw least (count(*) + %2 rows)").arg(query.label).arg(screenRows),
                        Compare(7, show, [&] {
                            count.bindText(1, query.rawParameter.c_str());
                            count.step();
                            Sink = Sink + sqlite3_column_int64(count.handle(), 0);
                            count.reset();
                            least.bindText(1, query.rawParameter.c_str());
                            while (least.step())
                                Sink = Sink + TouchColumns(least.handle());
                            least.reset();
                        }));
    }
}

QWidget *CheckWindow()
{
    // Looked up afresh on each call, because the form is closed and opened again during the run
    // and a pointer kept from an earlier opening would point to a deleted window.
    QWidget *window = ModMain::MainWindow()->findChild<QWidget *>(QStringLiteral("FrmCheck"));
    if (!window)
        Fail(QStringLiteral("FrmCheck is not open"));
    return window;
}

template <typename Control>
Control *Find(const char *name)
{
    // Both the object name and the type must match, and the search goes through all levels below
    // the form. A control that was renamed or changed its class ends in the failure below and not
    // in a null pointer.
    Control *control = CheckWindow()->findChild<Control *>(QString::fromLatin1(name));
    if (!control)
        Fail(QStringLiteral("FrmCheck has no %1").arg(QString::fromLatin1(name)));
    return control;
}

// Another desk changing one row every so often, on a thread of its own so
// that its writes do not stall the event loop measured here.
class OtherDesk {
public:
    OtherDesk(const QString &path, long long rows) : path_(path.toStdString()), rows_(rows) {}
    ~OtherDesk()
    {
        // The flag must fall before the join, or the loop would never end. The join can take up to
        // one pause of the loop, plus a write under way. If start() was never called there is no
        // thread to join.
        running_ = false;
        if (thread_.joinable())
            thread_.join();
    }

    // The desk writes while started; its thread and connection stay for the
    // bench's run.
    void start()
    {
        writing_ = true;
        // A later start() only raises the writing flag, which the running loop sees after its
        // current pause. Assigning a new thread over one that is still joinable would end the
        // program.
        if (thread_.joinable())
            return;
        running_ = true;
        thread_ = std::thread([this] {
            // The connection and its statement are made inside the thread and used by it alone, so
            // nothing of SQLite's is shared with the main thread. Only the atomic flags and the
            // counter cross over.
            RawDatabase raw(QString::fromStdString(path_));
            RawStatement touch(raw.handle(), "UPDATE 考勤信息 SET 备注 = ? WHERE rowid = ?");
            long long n = 0;
            while (running_) {
                if (writing_) {
                    touch.bindText(1, ("desk " + std::to_string(++n)).c_str());
                    // Spreads the writes over the list while keeping each rowid between 1 and
                    // rows_. With 1,200,000 rows the first write goes to rowid 7920; the 152nd
                    // gives 1,203,688, which wraps to 3688 and so to rowid 3689. rows_ must not be
                    // 0.
                    touch.bindInt64(2, 1 + (n * 7919) % rows_);
                    touch.step();
                    touch.reset();
                    ++writes_;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(TickIntervalMs));
            }
        });
    }
    // Does not wait for the thread: a write that has already passed the check is still carried
    // out, so writes() can rise by one after this returns.
    void stop() { writing_ = false; }
    long long writes() const { return writes_; }

private:
    std::string path_;
    long long rows_;
    std::atomic<bool> running_{false};
    std::atomic<bool> writing_{false};
    std::atomic<long long> writes_{0};
    std::thread thread_;
};

void ListTab(const BookGenerator &book, RawDatabase &raw, int rows)
{
    ModMain::MainWindow()->command(QStringLiteral("mnuAddCheck"))->trigger();
    Settle();
    auto *timer = Find<QTimer>("Tmr");
    // The form's own ticks would otherwise fill the list at a moment of their choosing, before the
    // base memory is taken or in the middle of a timed step. From here on the timer runs only
    // inside the watches.
    timer->stop();
    auto *tabs = Find<QTabWidget>("SSTCheck");
    tabs->setCurrentIndex(tabs->count() - 1);
    Settle();
    auto *grid = Find<RecordGrid>("VSDataCheck");
    auto *refresh = Find<QAbstractButton>("CmdRefresh");
    RawStatement touch(raw.handle(), "UPDATE 考勤信息 SET 备注 = ? WHERE rowid = ?");
    int touches = 0;
    const auto change = [&] {
        touch.bindText(1, std::to_string(++touches).c_str());
        touch.bindInt64(2, rows / 2);
        touch.step();
        touch.reset();
    };

    // Memory first, before any other thread or connection comes in.
    const double base = ResidentMb();
    PrintMemory(QStringLiteral("FrmCheck open, list not yet read"), base);
    refresh->click();
    Settle();
    if (grid->model()->rowCount() != rows)
        Fail(QStringLiteral("the list shows %1 rows, not %2").arg(grid->model()->rowCount()).arg(rows));
    PrintMemory(QStringLiteral("after opening the list (first refresh, first screen drawn)"), base);
    // A second base beside the one taken before the first read: it lets the growth caused by the
    // sweep be told apart from the cost of opening the list.
    const double opened = ResidentMb();
    QScrollBar *bar = grid->verticalScrollBar();
    // Every chunk of the list passes through the grid's cache; a screen is
    // drawn every DrawEveryRows rows.
    const auto sweep = [&] {
        for (int row = 0; row < rows; row += ChunkRows) {
            bar->setValue(row);
            // repaint() draws at once, where update() would only post a request that falls outside
            // the timing. Between the drawn screens, asking for one cell is enough to bring in the
            // chunk that holds the row.
            if (row % DrawEveryRows == 0)
                grid->viewport()->repaint();
            else
                Sink = Sink + grid->model()->index(row, 0).data().toString().size();
        }
    };
    const double sweepMs = MillisecondsOf(sweep);
    PrintLine(QStringLiteral("sweep through the whole list, every chunk of %1 rows read, a screen drawn every %2 "
                             "rows: %3, chunks held %4")
                  .arg(ChunkRows)
                  .arg(DrawEveryRows)
                  .arg(DurationText(sweepMs))
                  .arg(grid->chunksHeld()));
    PrintMemory(QStringLiteral("after the sweep (from opening: %1%2 MB)")
                    .arg(ResidentMb() >= opened ? QStringLiteral("+") : QString())
                    .arg(ResidentMb() - opened, 0, 'f', 1),
                base);
    // The row is changed first so that the refresh finds new data and drops the cache. Drawing is
    // left to the Settle() after it, outside the timed click.
    change();
    const double dropMs = MillisecondsOf([&] { refresh->click(); });
    Settle();
    PrintMemory(QStringLiteral("after the next refresh (which dropped the cache: %1 for the whole refresh)")
                    .arg(DurationText(dropMs)),
                base);
    // Repeating the sweep on the dropped cache shows whether the memory levels off or grows with
    // each pass.
    sweep();
    PrintMemory(QStringLiteral("after a second sweep"), base);

    RawStatement dataVersion(raw.handle(), "PRAGMA data_version");
    // Only the raw time is wanted, so the other side is an empty callable and just rawMs is taken.
    // The statement reads a single number, hence many more repetitions than for the reads of a
    // chunk below.
    const double quietRaw = Compare(101, [] {}, [&] {
                                dataVersion.step();
                                Sink = Sink + sqlite3_column_int64(dataVersion.handle(), 0);
                                dataVersion.reset();
                            }).rawMs;
    const double changedRaw = Compare(11, [] {}, [&] { RawFirstChunk(book.databasePath(), "考勤信息"); }).rawMs;

    // The timer's interval is shortened so that many ticks fall inside the
    // watch; each tick does what a tick every six seconds does.
    timer->setInterval(TickIntervalMs);
    // 4000 / 250 = 16 ticks in a watch. StallsOver gets the same number, so its typical figure is
    // the median over about one gap per tick.
    const int ticks = WatchMs / TickIntervalMs;
    // No thread runs until the first start(). After the watches it stays idle with its connection
    // open, and is joined when this function returns.
    OtherDesk desk(book.databasePath(), rows);
    const QString changedLabel = QStringLiteral("stalls, timer ticking, another desk changing a row before each "
                                                "tick, %1 (raw, the same reads: %2)");
    int refills = 0;
    // The lambda holds a reference to a local. It stays valid because the form is closed, and its
    // deferred deletion carried out, before this function returns.
    QObject::connect(grid->model(), &QAbstractItemModel::dataChanged, [&refills] { ++refills; });
    // The three watches build on one another: the timer stopped, then ticking over unchanged data,
    // then ticking with the desk writing. The timer is started once for the last two and stopped
    // at the end, so that the next call begins again from the floor.
    const auto watchStalls = [&](const QString &where) {
        PrintStalls(QStringLiteral("stalls, FrmCheck shown, list in front, %1, timer stopped (the floor)").arg(where),
                    StallsOver(WatchMs, ticks));
        timer->start();
        PrintStalls(QStringLiteral("stalls, timer ticking every %1 ms, nothing changed, %2 (raw: PRAGMA data_version "
                                   "%3)")
                        .arg(TickIntervalMs)
                        .arg(where, DurationText(quietRaw)),
                    StallsOver(WatchMs, ticks));
        // The desk's counter runs on over both calls of this lambda, so the writes of one watch
        // are a difference. The refills are simply set back to zero.
        const long long writesBefore = desk.writes();
        refills = 0;
        desk.start();
        PrintStalls(changedLabel.arg(where, DurationText(changedRaw)), StallsOver(WatchMs, ticks));
        desk.stop();
        PrintLine(QStringLiteral("  (in that watch the desk wrote %1 times, the list was refilled %2 times)")
                      .arg(desk.writes() - writesBefore)
                      .arg(refills));
        timer->stop();
    };
    watchStalls(QStringLiteral("list at its end after the sweep"));
    bar->setValue(0);
    Settle();
    watchStalls(QStringLiteral("list at its top"));

    // A quiet tick and the parts of a changed tick, timed on their own.
    // The watches' last count may still be out: a tick then leaves it be.
    const auto countIn = [grid] {
        while (grid->counting())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    };
    countIn();
    PrintComparison(QStringLiteral("a quiet tick's handler alone (Tmr's timeout, nothing changed) vs PRAGMA "
                                   "data_version"),
                    Compare(
                        101, [&] { QMetaObject::invokeMethod(timer, "timeout"); },
                        [&] {
                            dataVersion.step();
                            Sink = Sink + sqlite3_column_int64(dataVersion.handle(), 0);
                            dataVersion.reset();
                        }));
    // A changed tick sends the count off the window's thread: its handler
    // alone, then the whole way until the new count is shown.
    const auto tick = [timer] { QMetaObject::invokeMethod(timer, "timeout"); };
    PrintComparison(QStringLiteral("a changed tick's handler alone (Tmr's timeout after a commit, the count sent off "
                                   "the window's thread) vs PRAGMA data_version"),
                    Compare(
                        11, tick,
                        [&] {
                            dataVersion.step();
                            Sink = Sink + sqlite3_column_int64(dataVersion.handle(), 0);
                            dataVersion.reset();
                        },
                        [&] {
                            // Runs before each repetition, outside the timing. The count of the
                            // previous tick must come in first, since a tick that finds a count
                            // still out leaves it be; only then is the row changed, so that the
                            // next tick has something to find.
                            countIn();
                            change();
                        }));
    countIn();
    PrintComparison(QStringLiteral("a changed tick until its count is shown (Tmr's timeout, the count on its thread, "
                                   "drawing left out) vs the same reads"),
                    Compare(
                        11,
                        [&] {
                            // Both steps are timed together here: the handler that sends the count
                            // off, and the wait until the grid has taken it in.
                            tick();
                            countIn();
                        },
                        [&] { RawFirstChunk(book.databasePath(), "考勤信息"); }, change));
    PrintComparison(QStringLiteral("a changed tick's refresh alone (CmdRefresh, drawing left out) vs the same reads"),
                    Compare(11, [&] { refresh->click(); }, [&] { RawFirstChunk(book.databasePath(), "考勤信息"); },
                            change));
    PrintComparison(QStringLiteral("a changed tick's drawing of the list (repaint) vs raw least"),
                    Compare(
                        11, [&] { grid->viewport()->repaint(); }, [&] { RawLeast(raw.handle(), "考勤信息", 28); },
                        [&] {
                            // The change and the refresh are made in the untimed part, so the
                            // repaint has to fetch its rows again and the refresh itself stays out
                            // of the figure.
                            change();
                            refresh->click();
                        }));
    Find<QAbstractButton>("CmdRetrun")->click();
    // The program never enters its main event loop, and objects given to deleteLater() are not
    // deleted by plain event processing at this level. Sending these events by hand removes the
    // closed form, so that the next lookup by name cannot find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The list tab's first fill: FrmCheck opened afresh, its list brought to
// the front, then the first tick of Tmr (the count off the window's thread)
// or a click of CmdRefresh (the count on it), each beside the same reads.
void FirstFill(const BookGenerator &book, int rows)
{
    // An odd number, so that the median is a measured value: index 5 of 11 sorted times.
    constexpr int Repetitions = 11;
    std::vector<double> handler, shown, clicked, raw;
    for (int i = 0; i < Repetitions; ++i) {
        // The two ways alternate within each round, and the raw reads follow them, so that a slow
        // drift of the machine weighs on all the figures alike.
        for (const bool byTick : {true, false}) {
            ModMain::MainWindow()->command(QStringLiteral("mnuAddCheck"))->trigger();
            Settle();
            auto *timer = Find<QTimer>("Tmr");
            timer->stop();
            auto *tabs = Find<QTabWidget>("SSTCheck");
            tabs->setCurrentIndex(tabs->count() - 1);
            Settle();
            auto *grid = Find<RecordGrid>("VSDataCheck");
            QElapsedTimer clock;
            clock.start();
            if (byTick) {
                // One clock gives both figures: the first is taken when the handler returns, the
                // second when the count has come in, so the second includes the first.
                QMetaObject::invokeMethod(timer, "timeout");
                handler.push_back(double(clock.nsecsElapsed()) / 1e6);
                while (grid->counting())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                shown.push_back(double(clock.nsecsElapsed()) / 1e6);
            } else {
                // The click counts on the window's thread, so the list is complete when it returns
                // and there is nothing to wait for.
                Find<QAbstractButton>("CmdRefresh")->click();
                clicked.push_back(double(clock.nsecsElapsed()) / 1e6);
            }
            if (grid->model()->rowCount() != rows)
                Fail(QStringLiteral("the first fill shows %1 rows, not %2").arg(grid->model()->rowCount()).arg(rows));
            Find<QAbstractButton>("CmdRetrun")->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Settle();
        }
        raw.push_back(MillisecondsOf([&] { RawFirstChunk(book.databasePath(), "考勤信息"); }));
    }
    // Takes its list by value, since sorting would otherwise reorder the caller's times. The list
    // must not be empty.
    const auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    PrintLine(QStringLiteral("the list tab's first fill of %1 rows, FrmCheck opened afresh: the first tick's handler "
                             "%2, until its count is shown %3; CmdRefresh (counted on the window's thread) %4; the "
                             "same reads raw %5")
                  .arg(rows)
                  .arg(DurationText(median(handler)), DurationText(median(shown)), DurationText(median(clicked)),
                       DurationText(median(raw))));
}

void Picker(RawDatabase &raw, int employees)
{
    LockableComboBox *picker = NewBoundPicker(nullptr, QStringLiteral("TxtCode"));
    // The picker is created without a parent, so nothing else would delete it.
    std::unique_ptr<QWidget> owner(picker);
    picker->show();
    Settle();
    RawStatement count(raw.handle(), "SELECT count(*) FROM 员工档案");
    RawStatement allCodes(raw.handle(), "SELECT 员工编号 FROM 员工档案");
    // A fresh list each time, as a window's first bind; the last one goes.
    std::unique_ptr<BoundListModel> items;
    const auto bind = [&] {
        auto fresh = std::make_unique<BoundListModel>();
        BindPicker(picker, fresh.get(), ModMain::DBConn(), QStringLiteral("员工档案"), QStringLiteral("员工编号"));
        // The new model is bound before the old one is released, so the picker never holds a
        // deleted model. The order of these two steps must stay.
        items = std::move(fresh);
    };
    PrintComparison(QStringLiteral("bind a picker to the %1 codes (own source, count) vs SELECT count(*)")
                        .arg(employees),
                    Compare(11, bind, [&] {
                        count.step();
                        Sink = Sink + sqlite3_column_int64(count.handle(), 0);
                        count.reset();
                    }));
    PrintComparison(QStringLiteral("bind a picker to the %1 codes vs raw reading every code").arg(employees),
                    Compare(11, bind, [&] {
                        while (allCodes.step())
                            Sink = Sink + TouchColumns(allCodes.handle());
                        allCodes.reset();
                    }));
    // For 100,000 employees this is code 90,000, far beyond the first chunk, so showing it cannot
    // be answered from the first rows of the list.
    const QString far = QString::fromStdString(EmployeeCode(employees * 9 / 10));
    PrintFigure(QStringLiteral("show a stored code (the 90%-th) in the bound picker"),
                MillisecondsOf([&] { ShowValue(picker, far); }));
    LockableComboBox *bare = NewBoundPicker(nullptr, QStringLiteral("Bare"));
    std::unique_ptr<QWidget> bareOwner(bare);
    // The combo box is the model's parent, so the model is deleted with it at the latest.
    bare->setModel(new ConstantModel(employees, 1, bare));
    bare->show();
    Settle();
    // The toolkit's one-time work for a first popup is spent on the bare box and printed by
    // itself; otherwise it would fall on the first repetition of the picker below.
    PrintFigure(QStringLiteral("the run's first popup of any combo box: the bare one over %1 items that answer at "
                               "once (the toolkit's first showing)")
                    .arg(employees),
                MillisecondsOf([&] {
                    // The events are processed between showing and hiding, so that the popup is
                    // really drawn within the time. Hiding it at once would measure little more
                    // than the calls.
                    bare->showPopup();
                    Settle();
                    bare->hidePopup();
                }));
    RawStatement codes(raw.handle(), "SELECT rowid,员工编号 FROM 员工档案 ORDER BY rowid LIMIT 256");
    // The bind runs before each repetition, untimed. With a fresh model every popup is a first one
    // and has to read its codes; without it only the first of the five would.
    PrintComparison(QStringLiteral("first popup of the picker, drawn vs the first chunk of codes"),
                    Compare(
                        5,
                        [&] {
                            picker->showPopup();
                            Settle();
                            picker->hidePopup();
                        },
                        [&] {
                            while (codes.step())
                                Sink = Sink + TouchColumns(codes.handle());
                            codes.reset();
                        },
                        bind));
    PrintComparison(QStringLiteral("first popup of the picker after a bind vs the toolkit floor: the same combo "
                                   "box's first popup over %1 items that answer at once")
                        .arg(employees),
                    Compare(
                        5,
                        [&] {
                            picker->showPopup();
                            Settle();
                            picker->hidePopup();
                        },
                        [&] {
                            bare->showPopup();
                            Settle();
                            bare->hidePopup();
                        },
                        [&] {
                            // Both sides get a new model before each repetition, so that the bare
                            // box too has to set up its list again and the floor stays comparable.
                            bind();
                            bare->setModel(new ConstantModel(employees, 1, bare));
                        }));
    // No preparation is passed here: both boxes keep the models they have already shown, which is
    // what makes these popups later ones.
    PrintComparison(QStringLiteral("a later popup of the picker vs the same of the bare combo box"),
                    Compare(
                        5,
                        [&] {
                            picker->showPopup();
                            Settle();
                            picker->hidePopup();
                        },
                        [&] {
                            bare->showPopup();
                            Settle();
                            bare->hidePopup();
                        }));
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the QApplication, whose constructor chooses the platform plugin. With the
    // offscreen one the bench runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    ModMain::UseTaskCommands(TaskCommands());
    const int scale = RowCountArgument(argc, argv, 1);

    BookGenerator book;
    PrintLine(QStringLiteral("generate the large book divided by %1 (raw C API): %2")
                  .arg(scale)
                  .arg(DurationText(MillisecondsOf([&] { book.addLargeBook(scale); }))));
    // Set before the program starts, so that a message box is answered at once and does not hold
    // up the run waiting for an operator.
    SetMessageResponder([](const MessageRequest &) { return MessageAnswer::Ok; });
    try {
        StartProgramOn(book.folder());
        RawDatabase raw(book.databasePath());
        // The scale divides the rows and the employees alike: a scale of 10 gives 120,000 rows and
        // 10,000 employees, still 12 rows for each. The rows must agree with what addLargeBook
        // wrote, for ListTab and FirstFill stop when the list shows another number.
        const int rows = 1200000 / scale;
        BareGrid(book, raw, rows);
        ListTab(book, raw, rows);
        FirstFill(book, rows);
        Picker(raw, 100000 / scale);
    } catch (const DbError &error) {
        Fail(QStringLiteral("%1 (%2)").arg(error.text()).arg(error.number()));
    }
    return 0;
}
