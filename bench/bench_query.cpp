// The query windows on the large book, driven as an operator drives them:
// open the window (its code picker lists a code per row of the queried
// table), tick the criteria, press 查询 and see the count and the first
// screen drawn, scroll to the end. Each figure is set beside the raw sqlite3
// C API counting the same rows and reading the rows on screen.

#include "BareQuery.h"
#include "BenchRun.h"
#include "BookGenerator.h"
#include "DrawnCells.h"
#include "Measure.h"
#include "RawDatabase.h"
#include "TaskCommands.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/Fields.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"
#include "toolkit/Fonts.h"
#include "toolkit/MessageBox.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Repetitions = 7;
// A query of a few rows by an index takes well under a millisecond: timed
// often enough that the machine's moments even out.
constexpr double QuickQueryMs = 5;
constexpr int QuickQueryRepetitions = 201;

volatile unsigned long long Sink;

struct Window {
    QString name;
    QString command;
    const char *gridName;

    QWidget *widget() const
    {
        QWidget *window = ModMain::MainWindow()->findChild<QWidget *>(name);
        if (!window)
            Fail(name + QStringLiteral(" is not open"));
        return window;
    }
    template <class Control>
    Control *find(const char *control) const
    {
        auto *found = widget()->findChild<Control *>(QString::fromLatin1(control));
        if (!found)
            Fail(QStringLiteral("%1 has no %2").arg(name, QString::fromLatin1(control)));
        return found;
    }
    void open() const
    {
        ModMain::MainWindow()->command(command)->trigger();
        Settle();
    }
    void close() const
    {
        ModMain::MainWindow()->command(QStringLiteral("mnuClose"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Settle();
    }
    void tick(const char *box, bool ticked) const { find<QCheckBox>(box)->setChecked(ticked); }
    void query() const
    {
        find<QAbstractButton>("CmdQuery")->click();
        Settle();
    }
    int count() const { return find<QLabel>("LblCount")->text().toInt(); }
    // The rows the grid shows at once.
    int screenRows() const
    {
        auto *grid = find<QTableView>(gridName);
        const int fit = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() + 1;
        return std::min(fit, grid->model()->rowCount());
    }
};

// What raw sqlite3 needs to show the same: the count of the rows, then the
// rows on screen, every column read.
struct RawQuery {
    std::string table;
    std::string where; // empty: every row
    std::vector<std::string> parameters;

    void countAndScreen(RawDatabase &raw, int rows) const
    {
        Sink = Sink + count(raw);
        const auto screen = firstRows(raw, rows);
        while (screen->step())
            Sink = Sink + TouchColumns(screen->handle());
    }
    // The same reads, each visible cell's text drawn once.
    void countAndDraw(RawDatabase &raw, int rows, DrawnCells &cells) const
    {
        Sink = Sink + count(raw);
        cells.draw(*firstRows(raw, rows));
    }
    long long count(RawDatabase &raw) const
    {
        RawStatement count(raw.handle(), ("SELECT count(*) FROM " + table + condition()).c_str());
        bind(count);
        count.step();
        return sqlite3_column_int64(count.handle(), 0);
    }
    std::string condition() const { return where.empty() ? std::string() : " WHERE " + where; }
    // Every column of the first rows, the values bound.
    std::unique_ptr<RawStatement> firstRows(RawDatabase &raw, int rows) const
    {
        auto screen = std::make_unique<RawStatement>(
            raw.handle(), ("SELECT * FROM " + table + condition() + " LIMIT " + std::to_string(rows)).c_str());
        bind(*screen);
        return screen;
    }
    void bind(RawStatement &statement) const
    {
        for (std::size_t i = 0; i < parameters.size(); ++i)
            statement.bindText(int(i) + 1, parameters[i].c_str());
    }
};

void ExpectCount(const Window &window, long long expected, const QString &what)
{
    if (window.count() != expected)
        Fail(QStringLiteral("%1: %2 rows listed, %3 expected").arg(what).arg(window.count()).arg(expected));
}

// Opening: the window is built, placed, and its picker bound to a list of
// one code per row of the table, vs raw sqlite3 reading those codes.
void BenchOpening(RawDatabase &raw, const Window &window, const char *table)
{
    const Comparison opening = Compare(
        Repetitions, [&] { window.open(); },
        [&] {
            RawStatement codes(raw.handle(), (std::string("SELECT 员工编号 FROM ") + table).c_str());
            while (codes.step())
                Sink = Sink + TouchColumns(codes.handle());
        },
        [&] {
            if (ModMain::MainWindow()->taskFrame(window.name))
                window.close();
        });
    PrintComparison(QStringLiteral("open %1, picker listing every row's code of %2 vs reading those codes")
                        .arg(window.name, QString::fromUtf8(table)),
                    opening);
    auto *picker = window.find<QComboBox>("CmbCode");
    const Comparison popup = Compare(
        Repetitions,
        [&] {
            picker->showPopup();
            Settle();
        },
        [&] {
            RawStatement codes(raw.handle(),
                               (std::string("SELECT 员工编号 FROM ") + table + " LIMIT 32").c_str());
            while (codes.step())
                Sink = Sink + TouchColumns(codes.handle());
        },
        [&] {
            picker->hidePopup();
            Settle();
        });
    picker->hidePopup();
    PrintComparison(QStringLiteral("%1: open the picker's popup vs reading a popup's worth of codes").arg(window.name),
                    popup);
}

// What each criteria box of the window shows, the boxes inside a picker or
// a date field left to their owners.
std::vector<std::pair<QWidget *, QString>> CriteriaShown(const Window &window)
{
    std::vector<std::pair<QWidget *, QString>> shown;
    for (QWidget *box : window.widget()->findChildren<QWidget *>()) {
        if (auto *combo = qobject_cast<QComboBox *>(box))
            shown.emplace_back(box, combo->currentText());
        else if (auto *picker = qobject_cast<QDateTimeEdit *>(box))
            shown.emplace_back(box, picker->text());
        else if (auto *line = qobject_cast<QLineEdit *>(box);
                 line && !qobject_cast<QComboBox *>(box->parentWidget())
                 && !qobject_cast<QAbstractSpinBox *>(box->parentWidget()))
            shown.emplace_back(box, line->text());
    }
    return shown;
}

// The criteria boxes a press of 查询 clears, as the window does after a
// query by them.
std::vector<QWidget *> BoxesThePressClears(const Window &window, const std::function<void()> &enterCriteria)
{
    enterCriteria();
    Settle();
    const auto before = CriteriaShown(window);
    window.query();
    const auto after = CriteriaShown(window);
    std::vector<QWidget *> cleared;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i].second != after[i].second)
            cleared.push_back(before[i].first);
    return cleared;
}

// A query from the press of 查询 to the count and the first screen drawn.
void BenchQuery(RawDatabase &raw, const Window &window, const QString &label, const RawQuery &rawQuery,
                const std::function<void()> &enterCriteria)
{
    enterCriteria();
    const double once = MillisecondsOf([&] { window.query(); });
    const long long expected = rawQuery.count(raw);
    ExpectCount(window, expected, label);
    const int screen = window.screenRows();
    const auto &grid = *window.find<QTableView>(window.gridName);
    DrawnCells cells(grid, raw.handle(), rawQuery.table);
    BareQuery bare(grid);
    const BareRead bareRead = [&](BareRows &rows) {
        rows.take(rawQuery.count(raw), *rawQuery.firstRows(raw, screen));
    };
    // The operator sees the criteria entered before pressing: their drawing
    // is not the press's.
    const auto enterAndShowCriteria = [&] {
        enterCriteria();
        Settle();
    };
    const std::vector<double> sides = CompareSides(once < QuickQueryMs ? QuickQueryRepetitions : Repetitions,
                                                   {[&] { window.query(); },
                                                    [&] { rawQuery.countAndScreen(raw, screen); },
                                                    [&] { rawQuery.countAndDraw(raw, screen, cells); },
                                                    [&] { bare.press(bareRead); }},
                                                   enterAndShowCriteria);
    const QString what = QStringLiteral("%1: %2, %3 rows, count and first screen (%4 rows)")
                             .arg(window.name, label)
                             .arg(expected)
                             .arg(screen);
    PrintComparison(what + QStringLiteral(" vs raw count(*) and those rows"), {sides[0], sides[1]});
    PrintComparison(what + QStringLiteral(" vs the same reads with the texts drawn once"), {sides[0], sides[2]});
    PrintComparison(what + QStringLiteral(" vs the same reads shown by a bare Qt grid"), {sides[0], sides[3]});
    // A quick press is mostly drawing: the part of it that the boxes the
    // window clears take, cleared and drawn as the press leaves them.
    if (once >= QuickQueryMs)
        return;
    const std::vector<QWidget *> cleared = BoxesThePressClears(window, enterCriteria);
    if (cleared.empty())
        return;
    const double clearing = CompareSides(QuickQueryRepetitions,
                                         {[&] {
                                             for (QWidget *box : cleared)
                                                 ClearValue(box);
                                             Settle();
                                         }},
                                         enterAndShowCriteria)[0];
    PrintLine(QStringLiteral("%1: of the press, the criteria boxes it clears (%2), cleared and drawn: %3; the rest %4, "
                             "%5x the same reads with the texts drawn once, %6x a bare Qt grid")
                  .arg(what)
                  .arg(cleared.size())
                  .arg(DurationText(clearing), DurationText(sides[0] - clearing))
                  .arg((sides[0] - clearing) / sides[2], 0, 'g', 3)
                  .arg((sides[0] - clearing) / sides[3], 0, 'g', 3));
}

// Scrolling a shown result to its end and drawing the last screen.
void BenchScrollToEnd(RawDatabase &raw, const Window &window, const RawQuery &rawQuery)
{
    auto *grid = window.find<QTableView>(window.gridName);
    const int rows = grid->model()->rowCount();
    const int screen = window.screenRows();
    const Comparison comparison = Compare(
        Repetitions,
        [&] {
            grid->scrollToBottom();
            grid->viewport()->repaint();
            Settle();
        },
        [&] {
            RawStatement last(raw.handle(), ("SELECT * FROM " + rawQuery.table + rawQuery.condition()
                                             + " ORDER BY rowid DESC LIMIT " + std::to_string(screen))
                                                .c_str());
            rawQuery.bind(last);
            while (last.step())
                Sink = Sink + TouchColumns(last.handle());
        },
        [&] {
            window.query(); // a fresh result, nothing read beyond its first screen
        });
    PrintComparison(QStringLiteral("%1: scroll to the end of %2 rows and draw vs raw reading the last %3 rows")
                        .arg(window.name)
                        .arg(rows)
                        .arg(screen),
                    comparison);
}

void BenchPay(RawDatabase &raw)
{
    const Window pay{QStringLiteral("FrmQueryPay"), QStringLiteral("mnuQueryPay"), "VSQueryPay"};
    BenchOpening(raw, pay, "员工工资");
    const RawQuery all{"员工工资", {}, {}};
    BenchQuery(raw, pay, QStringLiteral("no box ticked"), all, [&] {
        pay.tick("ChkCode", false);
        pay.tick("ChkName", false);
        pay.tick("ChkDate", false);
    });
    BenchScrollToEnd(raw, pay, all);
    const auto dates = [&](const QDate &from, const QDate &to) {
        return [&pay, from, to] {
            pay.tick("ChkCode", false);
            pay.tick("ChkName", false);
            pay.tick("ChkDate", true);
            pay.find<QDateEdit>("DTPFromDate")->setDate(from);
            pay.find<QDateEdit>("DTPToDate")->setDate(to);
        };
    };
    BenchQuery(raw, pay, QStringLiteral("计发时间 over the whole year 2025"),
               {"员工工资", "计发时间 >= ? AND 计发时间 < ?", {"2025-01-01", "2026-01-01"}},
               dates(QDate(2025, 1, 1), QDate(2025, 12, 31)));
    BenchQuery(raw, pay, QStringLiteral("计发时间 in March 2025"),
               {"员工工资", "计发时间 >= ? AND 计发时间 < ?", {"2025-03-01", "2025-04-01"}},
               dates(QDate(2025, 3, 1), QDate(2025, 3, 31)));
    pay.close();
}

void BenchCheck(RawDatabase &raw)
{
    const Window check{QStringLiteral("FrmQueryCheck"), QStringLiteral("mnuQueryCheck"), "VSDateCheck"};
    BenchOpening(raw, check, "考勤信息");
    const RawQuery all{"考勤信息", {}, {}};
    BenchQuery(raw, check, QStringLiteral("no box ticked"), all, [&] {
        check.tick("ChkCode", false);
        check.tick("ChkName", false);
        check.tick("ChkDate", false);
    });
    BenchScrollToEnd(raw, check, all);
    BenchQuery(raw, check, QStringLiteral("one month (年度 2025, 月份 03)"),
               {"考勤信息", "年度 = ? AND 月份 = ?", {"2025", "03"}}, [&] {
                   check.tick("ChkCode", false);
                   check.tick("ChkName", false);
                   check.tick("ChkDate", true);
                   check.find<QLineEdit>("TxtYear")->setText(QStringLiteral("2025"));
                   auto *months = check.find<QComboBox>("CmbMonth");
                   months->setCurrentIndex(months->findText(QStringLiteral("03")));
               });

    // A code from the middle of the table, chosen from the list.
    auto *picker = check.find<QComboBox>("CmbCode");
    const int chosen = picker->model()->rowCount() / 2;
    const QString code = picker->model()->index(chosen, 0).data().toString();
    // The name the picker fills, and a year and month of that employee's rows
    // that CmbMonth offers (two digits, as the generated book writes them).
    RawStatement lookup(raw.handle(),
                        "SELECT 员工姓名, 年度, 月份 FROM 考勤信息 WHERE 员工编号 = ? AND length(月份) = 2 LIMIT 1");
    lookup.bindText(1, code.toUtf8().constData());
    lookup.step();
    const auto text = [&lookup](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(lookup.handle(), column)));
    };
    const QString name = text(0), year = text(1), month = text(2);
    const auto codeNameMonth = [&] {
        check.tick("ChkCode", true);
        check.tick("ChkName", true);
        check.tick("ChkDate", true);
        picker->setCurrentIndex(chosen);
        emit picker->activated(chosen);
        check.find<QLineEdit>("TxtYear")->setText(year);
        auto *months = check.find<QComboBox>("CmbMonth");
        months->setCurrentIndex(months->findText(month));
    };
    codeNameMonth();
    if (check.find<QLineEdit>("TxtName")->text() != name)
        Fail(QStringLiteral("the picker did not fill the name of %1").arg(code));
    BenchQuery(raw, check, QStringLiteral("code + name + year and month"),
               {"考勤信息", "员工编号 = ? AND 员工姓名 = ? AND 年度 = ? AND 月份 = ?",
                {code.toStdString(), name.toStdString(), year.toStdString(), month.toStdString()}},
               codeNameMonth);
    check.close();
}

// The leave query by 起始时间: one year (a third of the generated rows) and
// the three years of the book (every row), each after the last result was
// scrolled to its end, as an operator may leave it.
void BenchMove(RawDatabase &raw)
{
    const Window move{QStringLiteral("FrmQueryMove"), QStringLiteral("mnuQueryMove"), "VSDataMove"};
    BenchOpening(raw, move, "请假信息");
    const auto dates = [&](const QDate &from, const QDate &to) {
        return [&move, from, to] {
            move.tick("ChkCode", false);
            move.tick("ChkName", false);
            move.tick("ChkDate", true);
            move.find<QDateEdit>("DTPFromDate")->setDate(from);
            move.find<QDateEdit>("DTPToDate")->setDate(to);
        };
    };
    const RawQuery year{"请假信息", "起始时间 >= ? AND 起始时间 < ?", {"2025-01-01", "2026-01-01"}};
    dates(QDate(2025, 1, 1), QDate(2025, 12, 31))();
    move.query();
    BenchScrollToEnd(raw, move, year);
    BenchQuery(raw, move, QStringLiteral("起始时间 over the year 2025"), year, dates(QDate(2025, 1, 1), QDate(2025, 12, 31)));
    BenchQuery(raw, move, QStringLiteral("起始时间 over 2023 to 2025"),
               {"请假信息", "起始时间 >= ? AND 起始时间 < ?", {"2023-01-01", "2026-01-01"}},
               dates(QDate(2023, 1, 1), QDate(2025, 12, 31)));
    move.close();
}

// The evaluation query by a name alone (员工评价 has no index on it: both
// sides read the whole table).
void BenchComment(RawDatabase &raw)
{
    const Window comment{QStringLiteral("FrmQueryComment"), QStringLiteral("mnuQueryComment"), "VSDataComment"};
    BenchOpening(raw, comment, "员工评价");
    RawStatement middle(raw.handle(), "SELECT 员工姓名 FROM 员工评价 WHERE rowid = (SELECT max(rowid) / 2 FROM 员工评价)");
    middle.step();
    const std::string name = reinterpret_cast<const char *>(sqlite3_column_text(middle.handle(), 0));
    BenchQuery(raw, comment, QStringLiteral("员工姓名 ") + QString::fromStdString(name),
               {"员工评价", "员工姓名 = ?", {name}}, [&] {
                   comment.tick("ChkCode", false);
                   comment.tick("ChkName", true);
                   comment.find<QLineEdit>("TxtName")->setText(QString::fromStdString(name));
               });
    comment.close();
}

void BenchShifts(RawDatabase &raw)
{
    const Window shifts{QStringLiteral("FrmQueryPB"), QStringLiteral("查询排班"), "DG"};
    const RawQuery query{"员工档案", "排班 = ?", {"全天"}};
    shifts.open();
    const BarePlacement like = PlacementOf(*shifts.widget());
    shifts.close();
    const BareRead bareRead = [&](BareRows &rows) { rows.take(query.count(raw), *query.firstRows(raw, 12)); };
    QMdiSubWindow *bare = nullptr;
    const auto closeBare = [&] { CloseBare(bare); };
    const std::vector<double> sides = CompareSides(
        Repetitions,
        {[&] { shifts.open(); }, [&] { query.countAndScreen(raw, 12); },
         [&] { bare = OpenBareShifts(like, bareRead); }},
        closeBare, [&] { shifts.close(); });
    closeBare();
    const QString what = QStringLiteral("open FrmQueryPB, the 全天 shift queried and its first screen drawn");
    PrintComparison(what + QStringLiteral(" vs raw count(*) and 12 rows"), {sides[0], sides[1]});
    PrintComparison(what + QStringLiteral(" vs a bare Qt window of the same controls showing them"),
                    {sides[0], sides[2]});
}

void BenchEmployees(RawDatabase &raw)
{
    const Window record{QStringLiteral("FrmQueryRecord"), QStringLiteral("mnuQueryRecord"), "VSDataRecord"};
    record.open();
    const QString code = QString::fromStdString(EmployeeCode(RawQuery{"员工档案", {}, {}}.count(raw) / 2));
    BenchQuery(raw, record, QStringLiteral("code"), {"员工档案", "员工编号 = ?", {code.toStdString()}}, [&] {
        record.tick("ChkCode", true);
        record.find<QLineEdit>("TxtCode")->setText(code);
    });
    BenchQuery(raw, record, QStringLiteral("no box ticked"), {"员工档案", {}, {}}, [&] {
        record.tick("ChkCode", false);
    });
    record.close();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    ModMain::UseTaskCommands(TaskCommands());
    const int scale = RowCountArgument(argc, argv, 1);

    BookGenerator book;
    PrintLine(QStringLiteral("generate the large book / %1 (raw C API): %2")
                  .arg(scale)
                  .arg(DurationText(MillisecondsOf([&] { book.addLargeBook(scale); }))));
    FailOnAnyBox();
    try {
        RawDatabase raw(book.databasePath());
        // A book in use carries the planner's statistics: the program
        // refreshes them when it closes the book. Before the program starts,
        // as they are there then (a commit after the start would also drop
        // the counts made while signing in).
        raw.execute("ANALYZE");
        StartProgramOn(book.folder());
        BenchPay(raw);
        BenchCheck(raw);
        BenchMove(raw);
        BenchComment(raw);
        BenchShifts(raw);
        BenchEmployees(raw);
    } catch (const DbError &error) {
        Fail(QStringLiteral("%1 (%2)").arg(error.text()).arg(error.number()));
    }
    ModMain::DBConn().close();
    return 0;
}
