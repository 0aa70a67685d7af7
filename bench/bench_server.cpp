// The program on a server book: the large book on a local PostgreSQL server
// reached through a Unix socket, every window opened, stepped, saved,
// refreshed and queried as an operator would. Each figure is set beside raw
// libpq making the same calls the program made (taken as it made them and
// made again on connections of the bench's own) and beside raw libpq doing
// the least the operator's screen needs, with the round trips of each.

#include "BareQuery.h"
#include "BenchRun.h"
#include "Measure.h"
#include "RawServer.h"
#include "ServerBook.h"
#include "ServerRecorder.h"
#include "TaskCommands.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "platform/Recordset.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"
#include "toolkit/Fonts.h"
#include "toolkit/MessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The default number of timings per figure. It is odd, so a sorted list of 7 has a true middle at
// index 3.
constexpr int Repetitions = 7;
// A query of a few rows by an index takes a millisecond or two: timed often
// enough that the machine's moments even out.
constexpr double QuickQueryMs = 5;
// query() chooses this count when one trial press of CmdQuery takes less than QuickQueryMs, and
// Repetitions otherwise.
constexpr int QuickQueryRepetitions = 101;
// Clicks, and lookups by key, inside one timing of steps(), so a figure there is the cost of 1000
// steps and not of one.
constexpr int MoveClicks = 1000;
// Must equal the number of names columnList gives for 员工档案. saves() pairs that list with this many
// placeholders, and AdditionRow sizes its row by it, so a column added to the table needs a change
// here too.
constexpr int EmployeeColumns = 27;

// Results are folded into this volatile so that the compiler has to keep the reads that produced
// them. The sum itself means nothing.
volatile unsigned long long Sink;

// One figure: the program's side beside raw libpq's least and, where given,
// the least's reads shown by a bare Qt grid or window (`bare`, described by
// `bareWhat`, after `between` has put the program's window out of the way);
// then, in a run of their own, the program's libpq calls taken and made again
// by raw libpq (unless the side writes: a write made twice is not the same
// write). Taking the calls costs the program's side time of its own, so the
// side is timed in the first run, with nothing taken.
struct Figure {
    // Report cuts this at the first " vs " to head the bare Qt line, so the program's side must be
    // described before it. It must also hold no % followed by a digit once built, as later arg()
    // calls on the line would fill that in.
    QString label;
    std::function<void()> kelvane;
    std::function<void()> least;
    // Runs outside the timings in both of Report's runs. In the second it runs before the recorder
    // starts, so its own libpq calls are not counted as the program's.
    std::function<void()> beforeEach = {};
    // False for the saves, which leaves out the replay and its part of the printed line.
    bool sameReads = true;
    int repetitions = Repetitions;
    std::function<void()> bare = {};
    QString bareWhat = {};
    std::function<void()> between = {};
};

// Times the sides twice over: first the program, the least and perhaps the bare Qt side with no
// recording, then the program with its calls taken, followed by their replay. The ratios come from
// the first run alone; the round trips and the time within libpq come from the second.
void Report(const Figure &figure)
{
    // Overwritten at each repetition, so the printed count is that of the last one, not a sum or a
    // median.
    long long leastTrips = 0;
    std::vector<std::function<void()>> sides{figure.kelvane, [&] {
                                                 // The counter keeps running across figures, so one
                                                 // side's trips are the difference around its call.
                                                 const long long before = RawRoundTrips();
                                                 figure.least();
                                                 leastTrips = RawRoundTrips() - before;
                                             }};
    if (figure.bare)
        sides.push_back(figure.bare);
    // The order of `sides` fixes the indices read below: 0 is the program, 1 the least and 2 the
    // bare Qt side, which exists only when figure.bare is set.
    const std::vector<double> times = CompareSides(figure.repetitions, sides, figure.beforeEach, figure.between);

    int calls = 0;
    std::vector<double> inCalls;
    std::vector<std::function<void()>> taken{figure.kelvane};
    if (figure.sameReads)
        taken.push_back(ServerRecorder::Replay);
    // The two callbacks bracket the program's side: the first starts the recorder, the second
    // reads it before the replay has its turn. The second must run even when `taken` holds one
    // side, since inCalls is indexed below without a test for empty.
    const std::vector<double> takenTimes = CompareSides(
        figure.repetitions, taken,
        [&] {
            // Calling an empty std::function throws, so an absent preparation has to be tested
            // for.
            if (figure.beforeEach)
                figure.beforeEach();
            ServerRecorder::Start();
        },
        [&] {
            // Keeps the last repetition's count, while the time within libpq is gathered from each
            // repetition and its middle value printed.
            calls = ServerRecorder::Calls();
            inCalls.push_back(ServerRecorder::CallMilliseconds());
        });
    // Sorted for the median: with 7 entries, size() / 2 picks index 3, the fourth smallest.
    std::sort(inCalls.begin(), inCalls.end());
    // Comes before the printing, so the recorder's call list and its failure count have to survive
    // Stop.
    ServerRecorder::Stop();
    if (qEnvironmentVariableIsSet("KELVANE_BENCH_SHOW_CALLS"))
        for (const std::string &call : ServerRecorder::Describe())
            std::printf("    %s\n", call.c_str());
    const double kelvane = times[0];
    const double least = times[1];
    // An arg() call with two strings fills the two lowest markers left, and one with a single
    // value the next lowest. The order of the chain therefore has to follow the numbering: label
    // and time, then calls, then the two recorded times.
    QString line = QStringLiteral("%1: kelvane %2 in %3 round trips (its calls taken: %4, %5 of it in libpq)")
                       .arg(figure.label, DurationText(kelvane))
                       .arg(calls)
                       .arg(DurationText(takenTimes[0]), DurationText(inCalls[inCalls.size() / 2]));
    if (figure.sameReads)
        line += QStringLiteral(", raw libpq same calls %1").arg(DurationText(takenTimes[1]));
    // The least can come out as zero when it does next to nothing, as with the quiet refresh; the
    // ratio is then printed as n/a instead of dividing by it.
    line += QStringLiteral(", raw libpq least %1 in %2 round trips, ratio to least %3")
                .arg(DurationText(least))
                .arg(leastTrips)
                .arg(least > 0 ? QString::number(kelvane / least, 'g', 3) : QStringLiteral("n/a"));
    if (figure.sameReads && ServerRecorder::ReplayFailures())
        line += QStringLiteral(" (the last replay had %1 refused calls)").arg(ServerRecorder::ReplayFailures());
    PrintLine(line);
    if (figure.bare)
        PrintLine(QStringLiteral("%1 vs %2: kelvane %3, bare Qt %4, ratio %5")
                      .arg(figure.label.section(QStringLiteral(" vs "), 0, 0), figure.bareWhat, DurationText(kelvane),
                           DurationText(times[2]), QString::number(kelvane / times[2], 'g', 3)));
}

// One task window, by its menu command and objectName.
struct Task {
    // The key by which the main window finds the action: a name such as mnuAddRecord, or for
    // FrmQueryPB the text 查询排班.
    QString command;
    QString name;

    // Looks the window up anew at each call rather than keeping a pointer, because windows are
    // closed and opened again between timings. Gives null while the window is not open.
    QWidget *window() const { return ModMain::MainWindow()->findChild<QWidget *>(name); }
    template <class Control>
    Control *find(const char *control) const
    {
        QWidget *w = window();
        Control *found = w ? w->findChild<Control *>(QString::fromLatin1(control)) : nullptr;
        // Callers use the result without testing it, so a missing control has to end the run here.
        if (!found)
            Fail(QStringLiteral("%1 has no %2").arg(name, QString::fromLatin1(control)));
        return found;
    }
    // Triggers the menu action and settles, so a timing of open() includes the event work the
    // opening leaves behind. The window is looked up afterwards to prove that it really opened.
    void open() const
    {
        ModMain::MainWindow()->command(command)->trigger();
        Settle();
        if (!window())
            Fail(name + QStringLiteral(" did not open"));
        // A tick would land inside some timing at random; refreshes are timed on their own.
        if (auto *timer = window()->findChild<QTimer *>(QStringLiteral("Tmr")))
            timer->stop();
    }
    // Does nothing when the window is not open, so it can serve as preparation before the first
    // repetition and again as cleanup after the last.
    void close() const
    {
        if (QWidget *w = window()) {
            // The parent is the frame around the task window in the main window. Closing only the
            // inner widget would leave that frame standing.
            w->parentWidget()->close();
            // main() never enters app.exec(), and Qt holds deferred deletions back from plain
            // event processing in that case. They are sent by hand, or window() could still find
            // the old window at the next opening.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Settle();
        }
    }
    // Settles after the press, so the drawing and queued work that follow it belong to the timing.
    // steps() and listRefresh() press the button directly where they want the drawing handled
    // otherwise.
    void click(const char *button) const
    {
        find<QAbstractButton>(button)->click();
        Settle();
    }
    // Sets the state rather than toggling it, so it can be repeated before each press with the
    // same outcome.
    void tick(const char *box, bool ticked) const { find<QCheckBox>(box)->setChecked(ticked); }
};

// Runs the figures over one raw connection of its own, apart from the program's. The methods share
// that connection and the last message box, and each closes the windows it opened before the next
// begins.
class Bench {
public:
    explicit Bench(const ServerBook &book) : raw_(book.conninfo().toStdString())
    {
        // Answers message boxes at once with Ok, since nobody is there to press a button, and
        // keeps the request for checkSaved. The responder holds `this`, so the Bench has to live
        // as long as a box may appear.
        SetMessageResponder([this](const MessageRequest &request) {
            lastBox_ = request;
            return MessageAnswer::Ok;
        });
    }

    // Gives the scale for the other figures: a prepared statement with next to no work for the
    // server, so the time is mostly the trip there and back.
    void roundTrip()
    {
        RawServerStatement one(raw_, "SELECT 1");
        std::vector<double> times;
        for (int i = 0; i < 2000; ++i)
            times.push_back(MillisecondsOf([&] { one.run(); }));
        // The value printed is at index 1000 of the 2000 sorted times, the upper of the two middle
        // ones.
        std::sort(times.begin(), times.end());
        PrintLine(QStringLiteral("one round trip on this server (a prepared SELECT 1, median of 2000): %1")
                      .arg(DurationText(times[times.size() / 2])));
    }

    // Every window's opening, its recordsets opened afresh (as at the first
    // opening of a day), vs the count of its table and the row it shows.
    void openings()
    {
        struct Opening {
            Task task;
            std::string table;
            // Used only as a flag: nonzero adds the table's first row to what the raw side must
            // read, zero leaves it at the count.
            int rowsShown;
        };
        const std::vector<Opening> windows{
            {{QStringLiteral("mnuAddRecord"), QStringLiteral("FrmRecord")}, "员工档案", 1},
            {{QStringLiteral("mnuAddCheck"), QStringLiteral("FrmCheck")}, "考勤信息", 1},
            {{QStringLiteral("mnuAddComment"), QStringLiteral("FrmWorkComment")}, "员工评价", 1},
            {{QStringLiteral("mnuPlanPay"), QStringLiteral("FrmPayManage")}, "员工档案", 0},
            {{QStringLiteral("mnuAddMove"), QStringLiteral("FrmMoveInfo")}, "员工档案", 0},
            {{QStringLiteral("mnuUpdatePay"), QStringLiteral("FrmModPay")}, "员工工资", 1},
            {{QStringLiteral("mnuModifyMove"), QStringLiteral("FrmModifyMove")}, "请假信息", 1},
            {{QStringLiteral("mnuQueryPay"), QStringLiteral("FrmQueryPay")}, "员工工资", 0},
            {{QStringLiteral("mnuQueryCheck"), QStringLiteral("FrmQueryCheck")}, "考勤信息", 0},
            {{QStringLiteral("mnuQueryRecord"), QStringLiteral("FrmQueryRecord")}, "员工档案", 0},
        };
        // The two statements are made once per window, outside the timed side, and run again at
        // each repetition.
        for (const Opening &opening : windows) {
            RawServerStatement count(raw_, "SELECT count(*) FROM " + opening.table);
            RawServerStatement first(raw_, "SELECT * FROM " + opening.table + " ORDER BY rowid LIMIT 1");
            Report({QStringLiteral("open %1 (recordsets opened afresh) vs count(*) of %2%3")
                        .arg(opening.task.name, QString::fromStdString(opening.table),
                             opening.rowsShown ? QStringLiteral(" + its first row") : QString()),
                    [&] { opening.task.open(); },
                    [&] {
                        count.run();
                        Sink = Sink + TouchResult(count.result());
                        if (opening.rowsShown) {
                            first.run();
                            Sink = Sink + TouchResult(first.result());
                        }
                    },
                    [&] {
                        // The window goes first, so that it is not left open over recordsets being
                        // closed. Without closeAll the next opening could find recordsets still
                        // open and would not be a first opening.
                        opening.task.close();
                        ModMain::Rs().closeAll();
                    }});
            // The last repetition leaves its window open, as the preparation runs before a side
            // and not after it.
            opening.task.close();
        }
        const Task shifts{QStringLiteral("查询排班"), QStringLiteral("FrmQueryPB")};
        shifts.open();
        // Taken from the real window once it is open, so that the bare window can be laid out like
        // it. It has to be read before close() destroys the window.
        const BarePlacement like = PlacementOf(*shifts.window());
        shifts.close();
        // Fetched here, ahead of the timings, so that the catalog query is not charged to the bare
        // side.
        const std::string columns = columnList("员工档案");
        QMdiSubWindow *bare = nullptr;
        // The preparation calls this before any bare window has been opened, so CloseBare is
        // handed a null pointer the first time.
        const auto closeBare = [&] { CloseBare(bare); };
        Report({QStringLiteral("open FrmQueryPB, the 全天 shift queried and its first screen drawn vs count(*) and 12 "
                               "rows of that shift"),
                [&] { shifts.open(); }, [&] { countAndScreen("员工档案", "排班 = $1", {"全天"}, 12); },
                [&] {
                    closeBare();
                    shifts.close();
                    ModMain::Rs().closeAll();
                },
                true, Repetitions,
                [&] {
                    bare = OpenBareShifts(like, [&](BareRows &rows) {
                        bareRead(rows, "员工档案", columns, "排班 = $1", {"全天"}, 12);
                    });
                },
                QStringLiteral("a bare Qt window of the same controls showing the same reads"),
                [&] { shifts.close(); }});
        closeBare();
        shifts.close();
    }

    // 1000 clicks of CmdMove, painted once at the end, vs 1000 lookups of
    // the rows shown by their key.
    void steps()
    {
        // Both windows step through a recordset with the same CmdMove button, so one loop serves
        // them, with the table and recordset each one uses.
        const Task record{QStringLiteral("mnuAddRecord"), QStringLiteral("FrmRecord")};
        const Task pay{QStringLiteral("mnuUpdatePay"), QStringLiteral("FrmModPay")};
        for (const auto &[task, table, recordset] :
             {std::tuple{record, std::string("员工档案"), &ModMain::Rs().Record},
              std::tuple{pay, std::string("员工工资"), &ModMain::Rs().ModPay}}) {
            task.open();
            RawServerStatement lookup(raw_, "SELECT * FROM " + table + " WHERE rowid = $1");
            std::size_t from = 0;
            Report({QStringLiteral("%1: step %2 rows (CmdMove handler, painted once at the end) vs %2 lookups by key")
                        .arg(task.name)
                        .arg(MoveClicks),
                    [&] {
                        // Clicks the button directly instead of through Task::click, which would
                        // settle, and so paint, after each of the 1000 steps.
                        for (int i = 0; i < MoveClicks; ++i)
                            task.find<QAbstractButton>("CmdMove")->click();
                        Settle();
                    },
                    [&] {
                        const std::vector<qint64> &rowids = recordset->rowids();
                        for (int i = 1; i <= MoveClicks; ++i) {
                            // Starts one past the row shown and wraps at the end. With 10 rowids
                            // and from = 5, i = 1 to 5 look up indices 6, 7, 8, 9 and 0. The table
                            // must not be empty, as the modulo divides by its size.
                            lookup.bind(1, (long long)rowids[(from + std::size_t(i)) % rowids.size()]);
                            lookup.run();
                            Sink = Sink + TouchResult(lookup.result());
                        }
                    },
                    [&] {
                        // The result is dropped: the call is there so that any cost of getting the
                        // key list ready falls outside the timings.
                        recordset->rowids();
                        from = std::size_t(recordset->position());
                    },
                    true, 5});
            task.close();
        }
    }

    // Both figures pass sameReads as false, and each repetition writes something new. The rows
    // added here stay in the book, so listRefresh() and queries() work on a slightly larger table.
    void saves()
    {
        const Task record{QStringLiteral("mnuAddRecord"), QStringLiteral("FrmRecord")};
        record.open();
        // Column names and placeholders run in parallel, so value 0 of the row goes to the first
        // column after rowid is left out, value 1 to the next, and so on.
        RawServerStatement insert(raw_, "INSERT INTO 员工档案 (" + columnList("员工档案") + ") VALUES (" +
                                            Marks(EmployeeColumns) + ")");
        RawServerStatement firstEmployee(raw_, "SELECT * FROM 员工档案 ORDER BY rowid LIMIT 1");
        // Both sides draw from this one counter, so no employee number is used twice. If the table
        // holds 1000 rows and the program saves first, it adds number 1000 and the raw INSERT adds
        // 1001.
        long long next = std::stoll(raw_.single("SELECT count(*) FROM 员工档案"));
        Report({QStringLiteral("FrmRecord: save an addition (CmdAdd, the 6 required fields, CmdSave) vs INSERT in a "
                               "transaction + read of the first row"),
                [&] {
                    // Cleared before each save, so a success message from the one before cannot
                    // pass for this one's.
                    lastBox_ = {};
                    record.click("CmdAdd");
                    fillRequiredFields(record, AdditionRow(next++));
                    record.click("CmdSave");
                    // Checked inside the timed side, so a refused save ends the run instead of
                    // being timed as a fast one.
                    checkSaved(QStringLiteral("数据已保存"));
                },
                [&] {
                    // The explicit BEGIN and COMMIT are round trips of their own and count towards
                    // the least.
                    raw_.execute("BEGIN");
                    BindServerRow(insert, "员工档案", AdditionRow(next++));
                    insert.run();
                    raw_.execute("COMMIT");
                    firstEmployee.run();
                    Sink = Sink + TouchResult(firstEmployee.result());
                },
                {}, false, 11});
        record.close();

        const Task pay{QStringLiteral("mnuUpdatePay"), QStringLiteral("FrmModPay")};
        pay.open();
        Recordset &rs = ModMain::Rs().ModPay;
        RawServerStatement update(raw_, "UPDATE 员工工资 SET 底薪 = $1, 实发工资 = $2 WHERE rowid = $3");
        RawServerStatement payRow(raw_, "SELECT * FROM 员工工资 WHERE rowid = $1");
        // Raised only by the program's side; the raw UPDATE uses the value it finds. At the first
        // save, 3001 is typed into the window and the raw side writes 3001 and 5001 to its own
        // row.
        int change = 0;
        Report({QStringLiteral("FrmModPay: save a change (CmdEdit, 底薪 typed, CmdSave) vs UPDATE in a transaction + "
                               "read of the next row"),
                [&] {
                    lastBox_ = {};
                    pay.click("CmdEdit");
                    // A new number each time, so the save always has a real change to write.
                    pay.find<QLineEdit>("TxtPay")->setText(QString::number(3000 + ++change));
                    pay.click("CmdSave");
                    checkSaved(QStringLiteral("数据已被保存"));
                },
                [&] {
                    // A row the window does not hold: writing the one it shows
                    // would make its next save stale.
                    raw_.execute("BEGIN");
                    update.bind(1, double(3000 + change));
                    update.bind(2, double(5000 + change));
                    // The last key of the recordset. This holds only while the window is not on
                    // the last row, which is why the window's own row is read separately below.
                    update.bind(3, (long long)rs.rowids().back());
                    update.run();
                    raw_.execute("COMMIT");
                    // Reads the position at the time of the run, so it follows wherever the
                    // program's save has left the window.
                    payRow.bind(1, (long long)rs.rowids()[std::size_t(rs.position())]);
                    payRow.run();
                    Sink = Sink + TouchResult(payRow.result());
                },
                [&] { rs.rowids(); }, false, 11});
        pay.close();
    }

    // The list tab of FrmRecord: CmdRefresh and the grid's first screen drawn.
    void listRefresh()
    {
        // Two figures on the same window: a refresh after a row has changed, and one with nothing
        // to fetch. The difference shows what the change itself costs.
        const Task record{QStringLiteral("mnuAddRecord"), QStringLiteral("FrmRecord")};
        record.open();
        record.find<QTabWidget>("SSTRecord")->setCurrentIndex(2);
        Settle();
        auto *grid = record.find<QTableView>("VSDateRecord");
        const auto refresh = [&] {
            record.find<QAbstractButton>("CmdRefresh")->click();
            // grab() draws the grid into a pixmap at once, so the refresh and its painting end
            // within the timed call without waiting for paint events.
            Sink = Sink + grid->grab().width();
        };
        // Done once untimed, so that the list is filled and drawn before the first measured
        // refresh.
        refresh();
        // One row more than fits whole, for the one cut off at the bottom. A viewport of 400
        // pixels with rows of 30 gives 13 + 1 = 14.
        const int screen = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() + 1;
        // Runs on the bench's connection, so to the program it is a change made elsewhere that it
        // has to learn of from the server.
        RawServerStatement touch(raw_, "UPDATE 员工档案 SET 其它备注 = $1 WHERE rowid = (SELECT max(rowid) FROM 员工档案)");
        int remarks = 0;
        Report({QStringLiteral("FrmRecord list refresh after another desk's change (CmdRefresh, first screen drawn) vs "
                               "count(*) + the %1 rows on screen")
                    .arg(screen),
                refresh, [&] { countAndScreen("员工档案", {}, {}, screen); },
                [&] {
                    // The number rises each time, so the row's remark takes a new value at each
                    // repetition.
                    touch.bind(1, std::to_string(++remarks));
                    touch.run();
                    QThread::msleep(5); // the change's note on its way to the program's connection
                    Settle();
                },
                true, 11});
        Report({QStringLiteral("FrmRecord list refresh with nothing changed (a quiet tick) vs taking in the server's "
                               "notes (no round trip)"),
                refresh,
                [&] {
                    // Takes in only what has already arrived on the socket and sends nothing. Each
                    // note PQnotifies hands out belongs to the caller and has to be released with
                    // PQfreemem.
                    PQconsumeInput(raw_.handle());
                    while (PGnotify *note = PQnotifies(raw_.handle()))
                        PQfreemem(note);
                },
                Settle, true, 11});
        record.close();
    }

    // The checkboxes keep their state from one query to the next in the same window, so the
    // criteria functions set the boxes they depend on, off as well as on.
    void queries()
    {
        const Task pay{QStringLiteral("mnuQueryPay"), QStringLiteral("FrmQueryPay")};
        pay.open();
        query(pay, "VSQueryPay", QStringLiteral("no box ticked"), "员工工资", {}, {}, [&] {
            pay.tick("ChkCode", false);
            pay.tick("ChkName", false);
            pay.tick("ChkDate", false);
        });
        // Builds the function that enters a date range. It copies the two dates, since the
        // parameters are gone by the time query() calls it, but refers to `pay`, which outlives
        // the calls.
        const auto dates = [&](const QDate &from, const QDate &to) {
            return [&pay, from, to] {
                pay.tick("ChkCode", false);
                pay.tick("ChkName", false);
                pay.tick("ChkDate", true);
                pay.find<QDateEdit>("DTPFromDate")->setDate(from);
                pay.find<QDateEdit>("DTPToDate")->setDate(to);
            };
        };
        query(pay, "VSQueryPay", QStringLiteral("计发时间 over the whole year 2025"), "员工工资",
              "计发时间 >= $1 AND 计发时间 <= $2", {"2025-01-01", "2025-12-31"},
              dates(QDate(2025, 1, 1), QDate(2025, 12, 31)));
        query(pay, "VSQueryPay", QStringLiteral("计发时间 in March 2025"), "员工工资", "计发时间 >= $1 AND 计发时间 <= $2",
              {"2025-03-01", "2025-03-31"}, dates(QDate(2025, 3, 1), QDate(2025, 3, 31)));
        pay.close();

        const Task check{QStringLiteral("mnuQueryCheck"), QStringLiteral("FrmQueryCheck")};
        check.open();
        query(check, "VSDateCheck", QStringLiteral("no box ticked"), "考勤信息", {}, {}, [&] {
            check.tick("ChkCode", false);
            check.tick("ChkName", false);
            check.tick("ChkDate", false);
        });
        auto *picker = check.find<QComboBox>("CmbCode");
        // The middle entry of the list, so the code is neither the first nor the last: 1000
        // entries give index 500.
        const int chosen = picker->model()->rowCount() / 2;
        const QString code = picker->model()->index(chosen, 0).data().toString();
        // Reads the name, year and month of a real attendance row for that code, so that the four
        // conditions together match at least one row. Only a month of two characters is taken, as
        // it must later be found by its text in CmbMonth.
        RawServerStatement lookup(raw_, "SELECT 员工姓名, 年度, 月份 FROM 考勤信息 WHERE 员工编号 = $1 AND "
                                        "length(月份) = 2 LIMIT 1");
        lookup.bind(1, code.toStdString());
        lookup.run();
        const auto text = [&lookup](int column) { return QString::fromUtf8(PQgetvalue(lookup.result(), 0, column)); };
        // Copied into strings now, because the pointers PQgetvalue gives belong to the statement's
        // result.
        const QString name = text(0), year = text(1), month = text(2);
        query(check, "VSDateCheck", QStringLiteral("code + name + year and month"), "考勤信息",
              "员工编号 = $1 AND 员工姓名 = $2 AND 年度 = $3 AND 月份 = $4",
              {code.toStdString(), name.toStdString(), year.toStdString(), month.toStdString()}, [&] {
                  check.tick("ChkCode", true);
                  check.tick("ChkName", true);
                  check.tick("ChkDate", true);
                  picker->setCurrentIndex(chosen);
                  // setCurrentIndex does not emit activated, which Qt keeps for a choice made by
                  // the user, so it is emitted here for whatever the window does on a choice.
                  emit picker->activated(chosen);
                  check.find<QLineEdit>("TxtYear")->setText(year);
                  auto *months = check.find<QComboBox>("CmbMonth");
                  // findText gives -1 for a text not in the list, which would leave the box with
                  // no month chosen.
                  months->setCurrentIndex(months->findText(month));
              });
        check.close();

        const Task record{QStringLiteral("mnuQueryRecord"), QStringLiteral("FrmQueryRecord")};
        record.open();
        // An employee a third of the way through: 3000 rows give number 1000.
        const std::string employee = EmployeeCode(std::stoll(raw_.single("SELECT count(*) FROM 员工档案")) / 3);
        query(record, "VSDataRecord", QStringLiteral("code"), "员工档案", "员工编号 = $1", {employee}, [&] {
            record.tick("ChkCode", true);
            record.find<QLineEdit>("TxtCode")->setText(QString::fromStdString(employee));
        });
        query(record, "VSDataRecord", QStringLiteral("no box ticked"), "员工档案", {}, {},
              [&] { record.tick("ChkCode", false); });
        record.close();
    }

private:
    // Builds the numbered placeholders of an INSERT: 3 gives "$1,$2,$3", and 0 an empty string.
    static std::string Marks(int count)
    {
        std::string marks;
        for (int i = 1; i <= count; ++i)
            marks += (i > 1 ? ",$" : "$") + std::to_string(i);
        return marks;
    }

    // Reads the names from the catalog in the table's own order, which is what ties them to the
    // positions used in AdditionRow. System columns, dropped columns and rowid are left out.
    std::string columnList(const std::string &table)
    {
        return raw_.single("SELECT string_agg(quote_ident(attname), ',' ORDER BY attnum) FROM pg_attribute WHERE "
                           "attrelid = '" + table + "'::regclass AND attnum > 0 AND NOT attisdropped AND attname <> "
                           "'rowid'");
    }

    // What raw libpq needs to show a result: its count, then the rows on
    // screen, every column read.
    void countAndScreen(const std::string &table, const std::string &where, const std::vector<std::string> &values,
                        int rows)
    {
        // An empty condition means the whole table. Otherwise the same placeholders and values
        // serve both statements, so the count and the rows describe one result.
        const std::string condition = where.empty() ? std::string() : " WHERE " + where;
        raw_.once("SELECT count(*) FROM " + table + condition, values);
        // Without ORDER BY the server could return any rows up to the limit, and not the first
        // ones on the screen.
        raw_.once("SELECT * FROM " + table + condition + " ORDER BY rowid LIMIT " + std::to_string(rows), values);
    }

    // What a bare Qt grid takes of a result: its count and the rows on
    // screen, the columns the window shows.
    void bareRead(BareRows &rows, const std::string &table, const std::string &columns, const std::string &where,
                  const std::vector<std::string> &values, int screen)
    {
        const std::string condition = where.empty() ? std::string() : " WHERE " + where;
        PGresult *count = raw_.query("SELECT count(*) FROM " + table + condition, values);
        PGresult *first = raw_.query("SELECT " + columns + " FROM " + table + condition + " ORDER BY rowid LIMIT "
                                         + std::to_string(screen),
                                     values);
        // The total and the rows on screen are passed separately, so the grid can show the full
        // length while holding one screen. `first` is cleared straight after, so take() must be
        // finished with it on return.
        rows.take(std::atoll(PQgetvalue(count, 0, 0)), first);
        PQclear(first);
        PQclear(count);
    }

    // A press of 查询 until the count is shown and the first screen drawn.
    void query(const Task &window, const char *gridName, const QString &label, const std::string &table,
               const std::string &where, const std::vector<std::string> &values,
               const std::function<void()> &enterCriteria)
    {
        // Presses once before any figure is taken: the time chooses the number of repetitions, the
        // count is checked against the server, and the filled grid gives the screen size and the
        // model for the bare one.
        enterCriteria();
        const double once = MillisecondsOf([&] { window.click("CmdQuery"); });
        const std::string condition = where.empty() ? std::string() : " WHERE " + where;
        RawServerStatement count(raw_, "SELECT count(*) FROM " + table + condition);
        // Placeholders are numbered from 1 and the vector from 0, so values[0] is bound to $1.
        for (std::size_t i = 0; i < values.size(); ++i)
            count.bind(int(i) + 1, values[i]);
        count.run();
        const long long expected = std::atoll(PQgetvalue(count.result(), 0, 0));
        // toInt gives 0 for a text that is not a number, so an unreadable count fails the
        // comparison unless no rows were expected.
        const int listed = window.find<QLabel>("LblCount")->text().toInt();
        // Stops before timing if the window lists another number of rows than the bench's own
        // connection counts, as the sides would then not be doing the same work.
        if (listed != expected)
            Fail(QStringLiteral("%1 %2: %3 rows listed, %4 expected").arg(window.name, label).arg(listed).arg(expected));
        auto *grid = window.find<QTableView>(gridName);
        const int fit = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() + 1;
        // A short result does not fill the grid: with room for 14 rows and 3 found, the other
        // sides read 3.
        const int screen = std::min(fit, grid->model()->rowCount());
        const std::string columns = columnList(table);
        // Made after the trial press, while the grid already shows a result of this query.
        BareQuery bare(*grid);
        // The operator sees the criteria entered before pressing: their
        // drawing is not the press's.
        const auto enterAndShowCriteria = [&] {
            // Runs before the timings, settling included, so the press is measured with the
            // criteria already on the screen.
            enterCriteria();
            Settle();
        };
        Report({QStringLiteral("%1: %2, %3 rows, count and first screen (%4 rows) vs count(*) and those rows")
                    .arg(window.name, label)
                    .arg(expected)
                    .arg(screen),
                [&] { window.click("CmdQuery"); }, [&] { countAndScreen(table, where, values, screen); },
                enterAndShowCriteria, true, once < QuickQueryMs ? QuickQueryRepetitions : Repetitions,
                [&] {
                    bare.press([&](BareRows &rows) { bareRead(rows, table, columns, where, values, screen); });
                },
                QStringLiteral("the same reads shown by a bare Qt grid")});
    }

    // The 27 values the window stores for an addition with only the required
    // fields filled: the other texts empty, the date pickers at today's date.
    static RowValues AdditionRow(long long n)
    {
        // Worked out at each call, so the raw row carries the same date as the pickers, unless the
        // day changes during the run.
        const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
        RowValues values(EmployeeColumns);
        // Positions count from 0 without rowid, so 4 is the fifth column of the list columnList
        // gives.
        for (int dateColumn : {4, 14, 15, 17, 19, 23})
            values[std::size_t(dateColumn)].text = today;
        values[0].text = EmployeeCode(n);
        values[2].text = "男";
        values[8].text = "已婚";
        values[16].text = BookGenerator::Departments().front();
        values[18].text = BookGenerator::Titles().front();
        values[20].text = "干部";
        return values;
    }

    // Types the values of the same AdditionRow that the raw side inserts whole, so both sides
    // store rows of the same shape. Only positions 0, 2, 8, 16, 18 and 20 are entered; the window
    // supplies the rest.
    static void fillRequiredFields(const Task &record, const RowValues &values)
    {
        const auto text = [&](int column) { return QString::fromStdString(values[std::size_t(column)].text); };
        record.find<QLineEdit>("TxtCode")->setText(text(0));
        record.find<QComboBox>("CmbSex")->setCurrentText(text(2));
        record.find<QComboBox>("CmbMarrageState")->setCurrentText(text(8));
        record.find<QComboBox>("TxtBranch")->setCurrentText(text(16));
        record.find<QComboBox>("TxtTiltle")->setCurrentText(text(18));
        record.find<QLineEdit>("TxtForID")->setText(text(20));
    }

    // Compares the text of the last box shown since lastBox_ was cleared. If no box came up the
    // text is empty, and that fails as well.
    void checkSaved(const QString &expected) const
    {
        if (lastBox_.text != expected)
            Fail(QStringLiteral("not saved: %1 / %2").arg(lastBox_.title, lastBox_.text));
    }

    // Statements made in the methods run on this connection and are local to them, so they are
    // gone before it closes.
    RawServer raw_;
    MessageRequest lastBox_;
};

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(QuietPopupWarnings);
    // Qt reads this when the application object is made, so it has to be set before the next line.
    // With it, windows are drawn in memory and no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    ModMain::UseTaskCommands(TaskCommands());
    // A divisor for the size of the large book: 1, the default, is the full book, and a larger
    // number gives a smaller one.
    const int scale = RowCountArgument(argc, argv, 1);

    try {
        // Declared before the book and the bench, so it is destroyed after them and the server
        // outlasts what connects to it.
        BenchServer server;
        PrintLine(QStringLiteral("server: %1").arg(server.description()));
        ServerBook book(server);
        PrintLine(QStringLiteral("generate the large book / %1 on the server (CreateSchema, then COPY): %2")
                      .arg(scale)
                      .arg(DurationText(MillisecondsOf([&] { book.addLargeBook(scale); }))));
        // Done after the load and before any timing, so the server plans its queries with
        // statistics of the full tables.
        PrintLine(QStringLiteral("VACUUM ANALYZE: %1").arg(DurationText(MillisecondsOf([&] { book.vacuumAnalyze(); }))));
        // Points the program at the book's folder in place of its own. It has to be set before
        // ModMain::Book() is first asked for below, and it refers to `book`, which must outlive
        // its use.
        SetPlatformStandIns(PlatformStandIns{{}, {}, [&book] { return book.folder(); }});
        // Guards against measuring some other book: without this check the figures could be
        // printed for a book that is not on the server.
        if (!ModMain::Book().onServer())
            Fail(QStringLiteral("the application folder does not name the server book"));
        ModMain::DBConn().open(ModMain::Book());
        ModMain::MainWindow()->show();
        Settle();
        Bench bench(book);
        // Openings and steps come before the saves, so they are measured on the book as generated;
        // the later figures see the added rows.
        bench.roundTrip();
        bench.openings();
        bench.steps();
        bench.saves();
        bench.listRefresh();
        bench.queries();
        // Recordsets are closed before the connection they use, and the recorder's own connections
        // last, all while the server is still running.
        ModMain::Rs().closeAll();
        ModMain::DBConn().close();
        ServerRecorder::CloseMirrors();
    } catch (const DbError &error) {
        Fail(QStringLiteral("%1 (%2)").arg(error.text()).arg(error.number()));
    }
    return 0;
}
