// What a window costs beside its reads: the first opening of a task window
// in a run against its later openings, and a query of a few rows split into
// the press of 查询 (the read and the model) and the drawing that follows.

#include "BenchRun.h"
#include "BenchTask.h"
#include "BookGenerator.h"
#include "DrawnCells.h"
#include "Measure.h"
#include "RawDatabase.h"
#include "TaskCommands.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"
#include "toolkit/Fonts.h"
#include "toolkit/MessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int Repetitions = 7;
constexpr int QueryRepetitions = 201;

volatile unsigned long long Sink;

const BenchTask Tasks[] = {{"mnuAddCheck", "FrmCheck"},
                           {"mnuUpdatePay", "FrmModPay"},
                           {"mnuQueryCheck", "FrmQueryCheck"},
                           {"mnuQueryPay", "FrmQueryPay"}};

// The table each window counts at its opening (a query window's picker
// lists its table's codes).
const char *const CountedTables[] = {"考勤信息", "员工工资", "考勤信息", "员工工资"};

// The least a raw reader does to show such a window: a connection of its
// own, the table counted and its first row read.
double RawOpeningMs(const QString &book, const char *table)
{
    const std::string count = std::string("SELECT count(*) FROM ") + table;
    const std::string first = std::string("SELECT * FROM ") + table + " LIMIT 1";
    return MillisecondsOf([&] {
        RawDatabase raw(book);
        RawStatement counting(raw.handle(), count.c_str());
        counting.step();
        Sink = Sink + sqlite3_column_int64(counting.handle(), 0);
        RawStatement row(raw.handle(), first.c_str());
        if (row.step())
            Sink = Sink + TouchColumns(row.handle());
    });
}

QWidget *Open(const BenchTask &task)
{
    task.open();
    QWidget *window = task.window();
    // A tick would land inside some timing at random.
    if (auto *timer = window->findChild<QTimer *>(QStringLiteral("Tmr")))
        timer->stop();
    return window;
}

void Close(const BenchTask &task)
{
    task.close();
    Settle();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each window opened once more than the repetitions: the first opening of
// the run (the one named first is the run's very first), then the median of
// the later ones.
void BenchOpenings(const char *first, const QString &book)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < std::size(Tasks); ++i)
        if (qstrcmp(Tasks[i].name, first) == 0)
            order.insert(order.begin(), i);
        else
            order.push_back(i);
    std::vector<double> firstMs, firstRawMs;
    for (const std::size_t task : order) {
        firstMs.push_back(MillisecondsOf([&] { Open(Tasks[task]); }));
        Close(Tasks[task]);
        firstRawMs.push_back(RawOpeningMs(book, CountedTables[task]));
    }
    std::vector<std::vector<double>> later(order.size()), laterRaw(order.size());
    for (int repetition = 0; repetition < Repetitions; ++repetition)
        for (std::size_t i = 0; i < order.size(); ++i) {
            later[i].push_back(MillisecondsOf([&] { Open(Tasks[order[i]]); }));
            Close(Tasks[order[i]]);
            laterRaw[i].push_back(RawOpeningMs(book, CountedTables[order[i]]));
        }
    for (std::size_t i = 0; i < order.size(); ++i)
        PrintLine(QStringLiteral("open %1%2: first %3, later openings %4; raw least (own connection, count(*), first "
                                 "row) %5 after the first, %6 after later ones")
                      .arg(QString::fromLatin1(Tasks[order[i]].name),
                           i == 0 ? QStringLiteral(" (the run's first window)") : QString(),
                           DurationText(firstMs[i]), DurationText(Median(later[i])), DurationText(firstRawMs[i]),
                           DurationText(Median(laterRaw[i]))));
}

// FrmQueryCheck queried for one code from the middle of its picker's list,
// beside two yardsticks: raw least, the count and the rows read; and raw
// least with the texts drawn, the same reads and each visible cell's text
// drawn once at its place, which any program showing these rows must do.
void BenchFewRows(RawDatabase &raw)
{
    const BenchTask &task = Tasks[2];
    QWidget *window = Open(task);
    auto *picker = window->findChild<QComboBox *>(QStringLiteral("CmbCode"));
    auto *box = window->findChild<QCheckBox *>(QStringLiteral("ChkCode"));
    auto *query = window->findChild<QAbstractButton *>(QStringLiteral("CmdQuery"));
    auto *grid = window->findChild<QTableView *>(QStringLiteral("VSDateCheck"));
    if (!picker || !box || !query || !grid)
        Fail(QStringLiteral("FrmQueryCheck lacks a control"));
    const int chosen = picker->model()->rowCount() / 2;
    const std::string code = picker->model()->index(chosen, 0).data().toString().toStdString();
    const auto enterCode = [&] {
        box->setChecked(true);
        picker->setCurrentIndex(chosen);
        emit picker->activated(chosen);
        Settle();
    };
    enterCode();
    query->click();
    Settle();
    const int rows = grid->model()->rowCount();
    DrawnCells drawn(*grid, raw.handle(), "考勤信息");
    const auto readCount = [&] {
        RawStatement count(raw.handle(), "SELECT count(*) FROM 考勤信息 WHERE 员工编号 = ?");
        count.bindText(1, code.c_str());
        count.step();
        Sink = Sink + sqlite3_column_int64(count.handle(), 0);
    };
    const auto screen = [&] {
        auto rows = std::make_unique<RawStatement>(raw.handle(), "SELECT * FROM 考勤信息 WHERE 员工编号 = ?");
        rows->bindText(1, code.c_str());
        return rows;
    };
    std::vector<double> handler, drawing, gridAlone, rawLeast, rawDrawn;
    for (int repetition = 0; repetition < QueryRepetitions; ++repetition) {
        enterCode();
        handler.push_back(MillisecondsOf([&] { query->click(); }));
        drawing.push_back(MillisecondsOf([&] { Settle(); }));
        gridAlone.push_back(MillisecondsOf([&] { grid->viewport()->repaint(); }));
        rawLeast.push_back(MillisecondsOf([&] {
            readCount();
            const auto rows = screen();
            while (rows->step())
                Sink = Sink + TouchColumns(rows->handle());
        }));
        rawDrawn.push_back(MillisecondsOf([&] {
            readCount();
            drawn.draw(*screen());
        }));
    }
    PrintLine(QStringLiteral("FrmQueryCheck, one code (%1 rows, %2 x %3 cells in view): the press of 查询 %4, the "
                             "drawing after it %5 (the grid's cells alone %6); raw least count(*) and the rows %7; "
                             "raw least, read and the texts drawn once %8")
                  .arg(rows)
                  .arg(drawn.rowsInView())
                  .arg(drawn.columnsInView())
                  .arg(DurationText(Median(handler)), DurationText(Median(drawing)), DurationText(Median(gridAlone)),
                       DurationText(Median(rawLeast)), DurationText(Median(rawDrawn))));
    Close(task);
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(QuietPopupWarnings);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    ModMain::UseTaskCommands(TaskCommands());
    const int scale = RowCountArgument(std::min(argc, 2), argv, 1);
    const char *first = argc > 2 ? argv[2] : "FrmCheck";
    const SignIn signIn = argc > 3 && qstrcmp(argv[3], "cold") == 0 ? SignIn::Skipped : SignIn::WarmingUp;

    BookGenerator book;
    PrintLine(QStringLiteral("generate the large book / %1 (raw C API): %2")
                  .arg(scale)
                  .arg(DurationText(MillisecondsOf([&] { book.addLargeBook(scale); }))));
    FailOnAnyBox();
    try {
        // The statistics a book in use carries, there before the program
        // starts (a commit after would drop the counts made while signing in).
        RawDatabase raw(book.databasePath());
        raw.execute("ANALYZE");
        StartProgramOn(book.folder(), signIn);
        BenchOpenings(first, book.databasePath());
        BenchFewRows(raw);
    } catch (const DbError &error) {
        Fail(QStringLiteral("%1 (%2)").arg(error.text()).arg(error.number()));
    }
    ModMain::DBConn().close();
    return 0;
}
