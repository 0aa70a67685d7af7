// The attendance window FrmCheck and the evaluation window FrmWorkComment on
// a large book, driven as an operator would: open, step through the rows,
// save an addition (its employee-code list bound at Add), and FrmCheck's list
// refresh. Each figure is set beside the raw sqlite3 C API doing the same
// reads or writes, and opening also beside the least a raw reader needs to
// show a window of rows: count(*) and the first row.

#include "BenchRun.h"
#include "BookGenerator.h"
#include "Measure.h"
#include "RawDatabase.h"
#include "TaskCommands.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/RowCache.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"
#include "toolkit/Fonts.h"
#include "toolkit/MessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// Clicks in one timed run; the raw side makes as many lookups, so the two times compare directly.
constexpr int MoveClicks = 1000;

// Volatile, so that the compiler must carry out the additions and cannot drop raw reads whose
// results nothing else uses.
volatile unsigned long long Sink;

// One of the two windows: its menu command, table and process-wide recordset,
// and the boxes an addition fills.
struct WindowUnderTest {
    // The window's Qt object name, by which findChild looks it up, and also its label in the
    // printed figures.
    QString name;
    QString command;
    // Joined unquoted into the SQL texts, so it must be a name SQLite accepts bare.
    std::string table;
    // Not owned. It points into ModMain::Rs() and outlives the window, so closing the window alone
    // does not close it.
    Recordset *recordset;
    QStringList boxesToFill; // each gets "0"

    // Looks the window up afresh on each call, because the benches close and reopen it; a pointer
    // kept across a close would dangle. Callers use the result unchecked and rely on Fail not to
    // return.
    QWidget *window() const
    {
        QWidget *window = ModMain::MainWindow()->findChild<QWidget *>(name);
        if (!window)
            Fail(name + QStringLiteral(" is not open"));
        return window;
    }
    template <typename Control>
    Control *find(const char *control) const
    {
        auto *found = window()->findChild<Control *>(QString::fromLatin1(control));
        if (!found)
            Fail(QStringLiteral("%1 has no %2").arg(name, QString::fromLatin1(control)));
        return found;
    }
    // Settling belongs to the click, so a timed click includes the showing and painting that
    // follow it.
    void click(const char *button) const
    {
        find<QAbstractButton>(button)->click();
        Settle();
    }
    bool isOpen() const { return ModMain::MainWindow()->findChild<QWidget *>(name) != nullptr; }
    void open() const
    {
        ModMain::MainWindow()->command(command)->trigger();
        Settle();
        // A tick would land inside some timing at random; refreshes are timed on their own.
        if (auto *timer = window()->findChild<QTimer *>(QStringLiteral("Tmr")))
            timer->stop();
    }
    // Deferred deletions are carried out at once. Left pending, the old window could still be
    // found by name, and isOpen() would take it for an open one.
    void close() const
    {
        click("CmdRetrun");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Times opening, then stepping, then saving, and leaves the window open. lastBox must be the
// request that the message responder in main fills, since the saving part reads its verdict there.
void BenchWindow(RawDatabase &raw, const WindowUnderTest &under, MessageRequest &lastBox)
{
    const std::string readSql = "SELECT * FROM " + under.table + " WHERE rowid=?";
    // Prepared once, outside the timings, so each raw read costs only bind, step and reset.
    RawStatement lookup(raw.handle(), readSql.c_str());
    auto rawRead = [&](long long rowid) {
        lookup.bindInt64(1, rowid);
        if (lookup.step())
            Sink = Sink + TouchColumns(lookup.handle());
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next read depends on this.
        lookup.reset();
    };
    const std::string countSql = "SELECT count(*) FROM " + under.table;
    const std::string firstSql = "SELECT * FROM " + under.table + " ORDER BY rowid LIMIT 1";
    auto rawLeast = [&] {
        // Both statements are prepared inside the timing here, as a reader starting from nothing
        // would have to.
        RawStatement count(raw.handle(), countSql.c_str());
        count.step();
        Sink = Sink + sqlite3_column_int64(count.handle(), 0);
        RawStatement first(raw.handle(), firstSql.c_str());
        if (first.step())
            Sink = Sink + TouchColumns(first.handle());
    };
    // Taken before the first closeAndForget closes the recordset; afterwards the label could only
    // say 0.
    const int rows = under.recordset->isOpen() ? under.recordset->recordCount() : 0;
    // Closes the recordset as well as the window, so that the next opening has to open it afresh
    // instead of finding it ready. The test lets it run whether or not the window is open.
    auto closeAndForget = [&] {
        if (under.isOpen())
            under.close();
        under.recordset->close();
    };
    PrintComparison(QStringLiteral("open %1 (%2 rows, recordset opened afresh) vs SELECT rowid into a vector + read "
                                   "of the first row")
                        .arg(under.name)
                        .arg(rows),
                    Compare(
                        7, [&] { under.open(); },
                        [&] {
                            // The table must have at least one row, since front() of an empty
                            // vector is undefined.
                            const std::vector<long long> rowids = RawRowids(raw.handle(), under.table.c_str());
                            rawRead(rowids.front());
                        },
                        closeAndForget));
    PrintComparison(QStringLiteral("open %1 (recordset opened afresh) vs raw least: count(*) + the first row").arg(under.name),
                    Compare(7, [&] { under.open(); }, rawLeast, closeAndForget));
    // The comparisons above may end with closeAndForget, while the clicks below need an open
    // window.
    if (!under.isOpen())
        under.open();

    Recordset &rs = *under.recordset;
    std::size_t stepFrom = 0;
    PrintComparison(QStringLiteral("step %1 rows of %2 (CmdMove clicks, each row shown and painted) vs %1 rowid lookups")
                        .arg(MoveClicks)
                        .arg(under.name),
                    Compare(
                        5,
                        [&] {
                            for (int i = 0; i < MoveClicks; ++i)
                                under.click("CmdMove");
                        },
                        [&] {
                            const std::vector<qint64> &rowids = rs.rowids();
                            // Starts one past the position noted in stepFrom and wraps at the end:
                            // with 1,200,000 rows and stepFrom 1,199,999, i = 1 reads index 0 and
                            // i = 2 index 1. An empty list would divide by zero.
                            for (int i = 1; i <= MoveClicks; ++i)
                                rawRead(rowids[(stepFrom + i) % rowids.size()]);
                        },
                        [&] { stepFrom = std::size_t(rs.position()); }));

    // Both sides store one row in one BEGIN IMMEDIATE ... COMMIT; the window
    // then shows the first row, which the raw side reads too. The first Add
    // of the run also opens the employee-code list (100,000 employees).
    const std::string insertSql = "INSERT INTO " + under.table + " (员工编号) VALUES (?)";
    RawStatement insert(raw.handle(), insertSql.c_str());
    // Goes up only on the window's side, so its third addition is N3. The raw side uses the
    // current number with an R in front, which keeps the two sides' codes apart.
    int next = 0;
    PrintComparison(QStringLiteral("save an addition in %1 (CmdAdd binding the code list, a code typed, CmdSave) vs "
                                   "INSERT in a transaction + read of the first row")
                        .arg(under.name),
                    Compare(
                        11,
                        [&] {
                            // Cleared first, so that the box of an earlier save cannot pass for
                            // this one's.
                            lastBox = {};
                            under.click("CmdAdd");
                            under.find<QComboBox>("CmbCode")->setEditText(QStringLiteral("N%1").arg(++next));
                            for (const QString &box : under.boxesToFill)
                                under.find<QLineEdit>(box.toLatin1().constData())->setText(QStringLiteral("0"));
                            under.click("CmdSave");
                            // The box is the only sign of success checked; without this, a refused
                            // save would be timed as if it had stored a row.
                            if (lastBox.text != QStringLiteral("数据已保存"))
                                Fail(QStringLiteral("the addition was not saved: %1 / %2").arg(lastBox.title, lastBox.text));
                        },
                        [&] {
                            raw.execute("BEGIN IMMEDIATE");
                            insert.bindText(1, QStringLiteral("R%1").arg(next).toUtf8().constData());
                            insert.step();
                            insert.reset();
                            raw.execute("COMMIT");
                            rawRead(rs.rowids().front());
                        }));
}

// Expects FrmCheck to be open with its recordset, as BenchWindow leaves it. The tab is switched
// before any timing starts.
void BenchCheckList(RawDatabase &raw, const WindowUnderTest &under)
{
    under.find<QTabWidget>("SSTCheck")->setCurrentIndex(2);
    Settle();
    auto *grid = under.find<QTableView>("VSDataCheck");
    auto refresh = [&] {
        under.find<QAbstractButton>("CmdRefresh")->click();
        // grab() renders the grid into a pixmap at once, so the drawing falls inside the timing
        // without a Settle().
        Sink = Sink + grid->grab().width();
    };
    Recordset &rs = *under.recordset;
    RawStatement lookup(raw.handle(), "SELECT * FROM 考勤信息 WHERE rowid=?");
    // A table shorter than one chunk is read whole: 12 rows give 12 lookups. The number is fixed
    // here for every repetition.
    const int firstScreen = std::min(RowCache::ChunkRows, rs.recordCount());
    auto rawFirstScreen = [&] {
        for (int i = 0; i < firstScreen; ++i) {
            lookup.bindInt64(1, rs.rowids()[i]);
            if (lookup.step())
                Sink = Sink + TouchColumns(lookup.handle());
            lookup.reset();
        }
    };
    RawStatement touch(raw.handle(), "UPDATE 考勤信息 SET 备注 = ? WHERE rowid = ?");
    int remarks = 0;
    auto changeFarRow = [&] {
        // Another desk changes a row far down the list, so the list reads afresh.
        touch.bindText(1, std::to_string(++remarks).c_str());
        // The last row lies outside the first screen once the table is longer than that. The
        // rising remark makes each update store a new value.
        touch.bindInt64(2, rs.rowids().back());
        touch.step();
        touch.reset();
        Settle();
    };
    PrintComparison(QStringLiteral("FrmCheck list refresh after a change (CmdRefresh, VSDataCheck draws its first "
                                   "screen) vs %1 rowid lookups (the rows read for it)")
                        .arg(firstScreen),
                    Compare(11, refresh, rawFirstScreen, changeFarRow));
    PrintComparison(QStringLiteral("FrmCheck list refresh after a change vs raw least: count(*) + the first %1 rows")
                        .arg(firstScreen),
                    Compare(
                        11, refresh,
                        [&] {
                            RawStatement count(raw.handle(), "SELECT count(*) FROM 考勤信息");
                            count.step();
                            Sink = Sink + sqlite3_column_int64(count.handle(), 0);
                            RawStatement first(raw.handle(), "SELECT * FROM 考勤信息 ORDER BY rowid LIMIT 256");
                            while (first.step())
                                Sink = Sink + TouchColumns(first.handle());
                        },
                        changeFarRow));
}

} // namespace

// Takes the number of employees as an optional argument. The book is generated and the message
// responder set before the program starts on it.
int main(int argc, char *argv[])
{
    // Qt reads this when the QApplication is constructed, so it has to be set before; no display
    // is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    // Must come before the first open(), which triggers a menu command and expects its window to
    // appear.
    ModMain::UseTaskCommands(TaskCommands());
    const int employees = RowCountArgument(argc, argv, 100000);

    BookGenerator book;
    PrintLine(QStringLiteral("generate book (%1 employees, %2 attendance rows, %3 evaluations, raw C API): %4")
                  .arg(employees)
                  .arg(employees * 12)
                  .arg(employees * 3)
                  .arg(DurationText(MillisecondsOf([&] {
                      // The default 100,000 employees give 1,200,000 attendance rows and 300,000
                      // evaluations.
                      book.addDepartmentsAndTitles();
                      book.addEmployees(employees);
                      book.addAttendance(employees * 12LL);
                      book.addEvaluations(employees * 3LL);
                  }))));
    MessageRequest lastBox;
    // Answers each box with Ok at once, so none waits for an operator, and keeps the request for
    // BenchWindow to check. It holds lastBox by reference, so lastBox is declared outside the try
    // block and outlives the program's run.
    SetMessageResponder([&lastBox](const MessageRequest &request) {
        lastBox = request;
        return MessageAnswer::Ok;
    });
    try {
        StartProgramOn(book.folder());
        // A second connection to the same file, beside the program's own; its changes reach the
        // program as another desk's would.
        RawDatabase raw(book.databasePath());
        const WindowUnderTest check{QStringLiteral("FrmCheck"),
                                    QStringLiteral("mnuAddCheck"),
                                    "考勤信息",
                                    &ModMain::Rs().Check,
                                    {"TxtOtherDay", "TxtLate", "TxtOverTime", "TxtHlrdayDate", "TxtVacetion",
                                     "TxtKuangon"}};
        // No boxes to fill: an addition here needs only the employee code.
        const WindowUnderTest comment{QStringLiteral("FrmWorkComment"), QStringLiteral("mnuAddComment"), "员工评价",
                                      &ModMain::Rs().Comment, {}};
        // Opened before BenchWindow so that its recordset can give the row count for the first
        // label.
        check.open();
        BenchWindow(raw, check, lastBox);
        BenchCheckList(raw, check);
        check.close();
        comment.open();
        BenchWindow(raw, comment, lastBox);
        comment.close();
    } catch (const DbError &error) {
        Fail(QStringLiteral("%1 (%2)").arg(error.text()).arg(error.number()));
    }
    // By now the raw connection has gone with the try block, so the program's own is closed last.
    ModMain::DBConn().close();
    return 0;
}
