// The employee window on a large book, driven as an operator would: open it,
// step through the rows, save an addition, refresh the list. Each figure is
// set beside the raw sqlite3 C API doing the same reads or writes.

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
#include <QDate>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// An INSERT without a column list needs one value per table column, so this number, the
// placeholders in Run and the columns of 员工档案 have to agree.
constexpr int EmployeeColumns = 27;
constexpr int MoveClicks = 1000;

// Receives something derived from the values read. Because it is volatile the compiler may not
// drop the writes, and so cannot discard the reads behind them as unused.
volatile unsigned long long Sink;

// Searches the main window's children on each call instead of keeping a pointer, because
// CloseWindow and OpenWindow replace the window between repetitions. Callers use the result
// without a check, which relies on Fail not coming back.
QWidget *Window()
{
    QWidget *window = ModMain::MainWindow()->findChild<QWidget *>(QStringLiteral("FrmRecord"));
    if (!window)
        Fail(QStringLiteral("FrmRecord is not open"));
    return window;
}

// The type is part of the search: a child with the right name but another class is not found and
// ends in Fail.
template <typename Control>
Control *Find(const char *name)
{
    Control *control = Window()->findChild<Control *>(QString::fromLatin1(name));
    if (!control)
        Fail(QStringLiteral("FrmRecord has no %1").arg(QString::fromLatin1(name)));
    return control;
}

// Lets the event loop deliver what a click posted (layout, paint), as it
// would before the operator sees the result.
void Click(const char *button)
{
    Find<QAbstractButton>(button)->click();
    Settle();
}

// Triggers the menu command rather than building the window directly, so the program's own opening
// path is what gets timed, together with the events it posts.
void OpenWindow()
{
    ModMain::MainWindow()->command(QStringLiteral("mnuAddRecord"))->trigger();
    Settle();
    // A tick would land inside some timing at random; refreshes are timed on their own.
    Find<QTimer>("Tmr")->stop();
}

// Leaves through the window's own button, then delivers pending deleteLater deletions at once. No
// exec() loop runs here to do it, and a window still waiting for deletion could be found by the
// next Window() call.
void CloseWindow()
{
    Click("CmdRetrun");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The 27 values the window stores for an addition with only the required
// fields filled: the other texts empty, the date pickers at today's date.
RowValues AdditionRow(long long n)
{
    // Taken anew for each row, in ISO form such as 2025-03-09, so the year comes first.
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    RowValues values(EmployeeColumns);
    for (int dateColumn : {4, 14, 15, 17, 19, 23})
        values[dateColumn].text = today;
    values[0].text = EmployeeCode(n);
    values[2].text = "男";
    values[8].text = "已婚";
    values[16].text = BookGenerator::Departments().front();
    values[18].text = BookGenerator::Titles().front();
    values[20].text = "干部";
    return values;
}

// Takes its texts from the same AdditionRow the raw INSERT binds, so both sides store equal
// values. The indexes 0, 2, 8, 16, 18 and 20 are the ones AdditionRow fills. On a combo box that
// is not editable, setCurrentText picks an existing entry and otherwise changes nothing, so the
// texts have to be among the choices offered.
void FillRequiredFields(const RowValues &values)
{
    Find<QLineEdit>("TxtCode")->setText(QString::fromStdString(values[0].text));
    Find<QComboBox>("CmbSex")->setCurrentText(QString::fromStdString(values[2].text));
    Find<QComboBox>("CmbMarrageState")->setCurrentText(QString::fromStdString(values[8].text));
    Find<QComboBox>("TxtBranch")->setCurrentText(QString::fromStdString(values[16].text));
    Find<QComboBox>("TxtTiltle")->setCurrentText(QString::fromStdString(values[18].text));
    Find<QLineEdit>("TxtForID")->setText(QString::fromStdString(values[20].text));
}

// Runs the comparisons on one program instance and one raw connection. Their order matters:
// stepping needs the window left open by the reopening test, and the refresh tests come last
// because they switch the visible tab. The book needs at least one employee, since front() and the
// modulo below have no meaning on an empty list.
int Run(const BookGenerator &book, int rows)
{
    MessageRequest lastBox;
    // Answers every message box at once, so none can block the run, and keeps the latest one for
    // checkSaved. It is installed before the program starts so that boxes shown during startup are
    // answered too. lastBox is captured by reference and has to live as long as the responder is
    // called.
    SetMessageResponder([&lastBox](const MessageRequest &request) {
        lastBox = request;
        return MessageAnswer::Ok;
    });
    StartProgramOn(book.folder());

    // A second connection to the same file. It is declared before the statements prepared on it,
    // so C++ destroys it after them.
    RawDatabase raw(book.databasePath());
    RawStatement lookup(raw.handle(), "SELECT * FROM 员工档案 WHERE rowid=?");
    auto rawRead = [&](long long rowid) {
        lookup.bindInt64(1, rowid);
        if (lookup.step())
            Sink = Sink + TouchColumns(lookup.handle());
        // A statement that has been stepped must be reset before sqlite3 accepts new bindings. The
        // reset also ends the read, which would otherwise hold its snapshot of the database open.
        lookup.reset();
    };
    Recordset &record = ModMain::Rs().Record;

    PrintComparison(QStringLiteral("open FrmRecord (%1 employees, recordset opened afresh) vs SELECT rowid into a "
                                   "vector + read of the first row")
                        .arg(rows),
                    Compare(
                        7, OpenWindow,
                        [&] {
                            const std::vector<long long> rowids = RawRowids(raw.handle(), "员工档案");
                            rawRead(rowids.front());
                        },
                        [&] {
                            // CloseWindow fails when no window is open, so this guard covers a
                            // call made before the first opening.
                            if (ModMain::MainWindow()->findChild<QWidget *>(QStringLiteral("FrmRecord")))
                                CloseWindow();
                            record.close();
                        }));

    long long shownRowid = 0;
    PrintComparison(QStringLiteral("reopen FrmRecord (recordset stays open) vs read of the current row"),
                    Compare(
                        7, OpenWindow, [&] { rawRead(shownRowid); },
                        [&] {
                            CloseWindow();
                            // Looks up which row the recordset stands on, so the raw side reads
                            // the row the reopened window shows.
                            shownRowid = record.rowids()[record.position()];
                        }));

    std::size_t stepFrom = 0;
    auto rawSteps = [&] {
        const std::vector<qint64> &rowids = record.rowids();
        // Starts at 1 because the first click already leaves the starting row. From index 0 the
        // lookups cover 1 to 1000; from index 99999 in a list of 100000 the first lookup wraps
        // round to 0.
        for (int i = 1; i <= MoveClicks; ++i)
            rawRead(rowids[(stepFrom + i) % rowids.size()]);
    };
    // The start has to be noted before the clicks, because they move the very position it is read
    // from.
    auto rememberRow = [&] { stepFrom = std::size_t(record.position()); };
    PrintComparison(QStringLiteral("step %1 rows (CmdMove clicks, each row shown and painted) vs %1 rowid lookups")
                        .arg(MoveClicks),
                    Compare(
                        5,
                        [&] {
                            for (int i = 0; i < MoveClicks; ++i)
                                Click("CmdMove");
                        },
                        rawSteps, rememberRow));
    PrintComparison(QStringLiteral("step %1 rows (CmdMove handler only, not painted) vs %1 rowid lookups").arg(MoveClicks),
                    Compare(
                        5,
                        [&] {
                            for (int i = 0; i < MoveClicks; ++i)
                                Find<QAbstractButton>("CmdMove")->click();
                            // Delivers what all the clicks posted in one go, so nothing is left
                            // over for the next timing.
                            Settle();
                        },
                        rawSteps, rememberRow));

    // Both sides store the same values in one BEGIN IMMEDIATE ... COMMIT; the
    // window then shows the first row, which the raw side reads too.
    long long next = rows;
    RawStatement insert(raw.handle(),
                        "INSERT INTO 员工档案 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    auto checkSaved = [&] {
        // Compares the exact text of the last message box, as a refused addition also ends in a
        // box that the responder answers with Ok.
        if (lastBox.text != QStringLiteral("数据已保存"))
            Fail(QStringLiteral("the addition was not saved: %1 / %2").arg(lastBox.title, lastBox.text));
    };
    PrintComparison(QStringLiteral("save an addition (CmdAdd, fill the 6 required fields, CmdSave) vs INSERT in a "
                                   "transaction + read of the first row"),
                    Compare(
                        11,
                        [&] {
                            // Cleared first, so that a success message from an earlier repetition
                            // cannot pass for this one.
                            lastBox = {};
                            Click("CmdAdd");
                            FillRequiredFields(AdditionRow(next++));
                            Click("CmdSave");
                            checkSaved();
                        },
                        [&] {
                            raw.execute("BEGIN IMMEDIATE");
                            // Both sides draw from the same counter, so no two additions share a
                            // number: if one takes 100000, the next takes 100001, whichever side
                            // asks.
                            BindRow(insert, AdditionRow(next++));
                            insert.step();
                            insert.reset();
                            raw.execute("COMMIT");
                            rawRead(record.rowids().front());
                        }));

    // The page is shown and settled before any timing. The grid pointer fetched next stays valid
    // because the window is not closed again in this function.
    Find<QTabWidget>("SSTRecord")->setCurrentIndex(2);
    Settle();
    auto *grid = Find<QTableView>("VSDateRecord");
    auto refresh = [&] {
        Find<QAbstractButton>("CmdRefresh")->click();
        // grab() draws the grid into a pixmap before it returns, so the drawing falls inside the
        // timing without a turn of the event loop.
        Sink = Sink + grid->grab().width();
    };
    RawStatement touchRemark(raw.handle(), "UPDATE 员工档案 SET 其它备注 = ? WHERE rowid = ?");
    // Raised before each use, so the remark is "1", then "2", and every update stores a new text.
    int remarks = 0;
    // A book smaller than one chunk has fewer rows to read, so the count is capped at the list's
    // size.
    const int firstScreen = std::min(RowCache::ChunkRows, int(record.rowids().size()));
    PrintComparison(QStringLiteral("list refresh after a change (CmdRefresh, grid draws its first screen) vs %1 rowid "
                                   "lookups (the rows read for it)")
                        .arg(firstScreen),
                    Compare(
                        11, refresh,
                        [&] {
                            for (int i = 0; i < firstScreen; ++i)
                                rawRead(record.rowids()[i]);
                        },
                        [&] {
                            // Another desk changes a row far down the list, so the list reads afresh.
                            touchRemark.bindText(1, std::to_string(++remarks).c_str());
                            touchRemark.bindInt64(2, record.rowids().back());
                            touchRemark.step();
                            touchRemark.reset();
                            Settle();
                        }));

    // data_version gives a different number once another connection has committed a change, so it
    // answers whether anything is new without reading a table.
    RawStatement dataVersion(raw.handle(), "PRAGMA data_version");
    PrintComparison(QStringLiteral("list refresh with nothing changed (a quiet timer tick) vs PRAGMA data_version"),
                    Compare(
                        11, refresh,
                        [&] {
                            dataVersion.step();
                            Sink = sqlite3_column_int64(dataVersion.handle(), 0);
                            dataVersion.reset();
                        },
                        Settle));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QApplication is constructed, since the platform plugin is chosen there; later it
    // would have no effect and the run would need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    ModMain::UseTaskCommands(TaskCommands());
    const int rows = RowCountArgument(argc, argv, 100000);

    BookGenerator book;
    PrintLine(QStringLiteral("generate book (%1 employees, departments and titles, raw C API): %2")
                  .arg(rows)
                  .arg(DurationText(MillisecondsOf([&] {
                      book.addDepartmentsAndTitles();
                      book.addEmployees(rows);
                  }))));
    // Database errors thrown while the program runs are turned into a message with the text and
    // number instead of ending in an unhandled exception.
    try {
        return Run(book, rows);
    } catch (const DbError &error) {
        Fail(QStringLiteral("%1 (%2)").arg(error.text()).arg(error.number()));
    }
}
