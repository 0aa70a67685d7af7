// The employee-code picker on a large book: binding its list, showing a
// stored code, the first popup, keystrokes in an editable picker, the
// popup's keyboard search and the lookup of a chosen code. Each figure is set
// beside the raw sqlite3 C API doing the same reads.

#include "BenchRun.h"
#include "BookGenerator.h"
#include "Measure.h"
#include "RawDatabase.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/CodePicker.h"
#include "shell/ModMain.h"
#include "toolkit/Fonts.h"
#include "toolkit/MessageBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>

namespace {

// The reads' results are stored here because a write to a volatile cannot be optimised away, which
// keeps the loops that produce them.
volatile unsigned long long Sink;

// A window holding one picker and the boxes its lookup fills, shown.
struct PickerWindow {
    QWidget window;
    QLineEdit *name;
    CodePicker *picker;

    // The picker is given the addresses of both recordsets, so the caller has to keep them alive
    // longer than this window. Adding the two widgets to the layout makes the window their parent,
    // and it deletes them.
    PickerWindow(const QString &table, Recordset &list, Recordset &lookup)
    {
        auto *layout = new QVBoxLayout(&window);
        name = new QLineEdit;
        CodePickerSettings settings;
        settings.listTable = table;
        settings.source = CodePickerSettings::Source::KeptForTheRun;
        settings.list = &list;
        settings.lookup = &lookup;
        settings.lookupTable = table;
        // Pairs 1 with the name box, whose text BenchList later reads to see that a lookup took
        // place.
        settings.copies = {{1, name}};
        picker = new CodePicker(settings);
        layout->addWidget(picker);
        layout->addWidget(name);
        window.show();
        Settle();
    }
};

// Sends the events straight to the target, and both are handled before it returns. A line edit
// inserts the event's text and not its key, so Qt::Key_A can serve for each character of a code.
void TypeKey(QWidget *target, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Every code of the table, stepped through as the engine hands them over.
void RawReadCodes(RawDatabase &raw, const char *sql)
{
    RawStatement select(raw.handle(), sql);
    // Only the byte length of each code is taken, which uses the value without copying it into a
    // string.
    while (select.step())
        Sink = Sink + sqlite3_column_bytes(select.handle(), 0);
}

// A one-off query, prepared, bound, stepped to the end and finalized, as a
// lookup that opens a fresh result each time.
void RawLookUp(RawDatabase &raw, const char *sql, const std::string &code)
{
    RawStatement select(raw.handle(), sql);
    select.bindText(1, code.c_str());
    while (select.step())
        Sink = Sink + TouchColumns(select.handle());
}

// Runs the comparisons for one table in an order that matters: the later ones work on the window,
// the bound list and the recordsets that the earlier ones leave behind.
void BenchList(RawDatabase &raw, const QString &table, const char *what, int rows)
{
    Recordset list;
    Recordset lookup;
    const std::string tableName = table.toStdString();
    const std::string byRowid = "SELECT 员工编号 FROM " + tableName + " ORDER BY rowid";
    const std::string anyOrder = "SELECT 员工编号 FROM " + tableName;
    {
        // This window lives in a block of its own, so that it is gone before the second part
        // builds others on the same recordsets.
        std::unique_ptr<PickerWindow> host;
        // The window goes first, since its picker points at the list. Closing the list then makes
        // the next BindCodeList() open the row source again.
        auto rebuild = [&] {
            host.reset();
            list.close();
            host = std::make_unique<PickerWindow>(table, list, lookup);
        };
        PrintComparison(QStringLiteral("bind the list (%1 %2, row source opened) vs SELECT 员工编号 ... ORDER BY rowid "
                                       "stepped through")
                            .arg(rows)
                            .arg(what),
                        Compare(
                            7, [&] { host->picker->BindCodeList(); }, [&] { RawReadCodes(raw, byRowid.c_str()); },
                            rebuild));
        // The same binding is set against a second statement: without ORDER BY the engine may read
        // the codes from an index and skip the table's rows.
        PrintComparison(QStringLiteral("bind the list (%1 %2, row source opened) vs SELECT 员工编号 in the engine's "
                                       "choice of order (its index)")
                            .arg(rows)
                            .arg(what),
                        Compare(
                            7, [&] { host->picker->BindCodeList(); }, [&] { RawReadCodes(raw, anyOrder.c_str()); },
                            rebuild));
        // No set-up is passed here, so the picker stays bound from the comparison before and each
        // call meets a list that is already there.
        PrintComparison(QStringLiteral("bind again, nothing changed (%1 %2) vs PRAGMA data_version").arg(rows).arg(what),
                        Compare(
                            11, [&] { host->picker->BindCodeList(); },
                            [&] {
                                RawStatement version(raw.handle(), "PRAGMA data_version");
                                version.step();
                                Sink = sqlite3_column_int64(version.handle(), 0);
                            }));
    }

    // Empty until the set-up of the next comparison fills it. The last window built by the popup
    // comparison then serves all the steps after it.
    std::unique_ptr<PickerWindow> host;
    // Integer division from left to right: 100000 rows give 4166, then 45826, then 3818, and
    // 1200000 rows give 50000, 550000 and 45833. Below 24 rows the result is 0.
    const std::string code = EmployeeCode(rows / 24 * 11 / 12);
    PrintComparison(QStringLiteral("show a stored code (%1 %2, list bound) vs nothing read").arg(rows).arg(what),
                    Compare(
                        11, [&] { host->picker->showCode(QString::fromStdString(code)); }, [] {},
                        [&] {
                            host.reset();
                            // Only the window is made anew. The list is not closed as rebuild does
                            // it, because opening the row source is not part of this figure.
                            host = std::make_unique<PickerWindow>(table, list, lookup);
                            host->picker->BindCodeList();
                        }));
    const std::string firstScreen = "SELECT 员工编号 FROM " + tableName + " WHERE rowid >= 1 ORDER BY rowid LIMIT 256";
    PrintComparison(QStringLiteral("first popup, drawn (%1 %2) vs the first 256 codes read").arg(rows).arg(what),
                    Compare(
                        7,
                        [&] {
                            host->picker->showPopup();
                            Settle();
                            // grab() renders the view into a pixmap before it returns, so the
                            // drawing falls inside the timed step even with no screen.
                            Sink = Sink + host->picker->view()->grab().width();
                        },
                        [&] { RawReadCodes(raw, firstScreen.c_str()); },
                        [&] {
                            // A popup counts as the first one only in a new window, so each run
                            // gets its own, bound beforehand.
                            host.reset();
                            host = std::make_unique<PickerWindow>(table, list, lookup);
                            host->picker->BindCodeList();
                        }));
    // The last run leaves its popup open, and the typing below is meant for a picker with its list
    // closed.
    host->picker->hidePopup();
    Settle();

    const std::string lookupSql = "SELECT * FROM " + tableName + " WHERE 员工编号 = ?";
    // Points into the current window, as codes does further down, so host must not be rebuilt from
    // here on. QComboBox has a line edit only while it is editable.
    QLineEdit *typing = host->picker->lineEdit();
    const QString codeText = QString::fromStdString(code);
    int typed = 0;
    // Brings the box to one character short of the code. For a code of five characters it types
    // four, and the timed step types the fifth, which completes it.
    auto startTyping = [&] {
        typing->clear();
        typed = 0;
        for (; typed < codeText.size() - 1; ++typed)
            TypeKey(typing, Qt::Key_A, codeText.mid(typed, 1));
        Settle();
    };
    PrintComparison(QStringLiteral("keystroke completing a code (%1 %2, lookup included) vs the one-off lookup query")
                        .arg(rows)
                        .arg(what),
                    Compare(
                        11,
                        [&] {
                            TypeKey(typing, Qt::Key_A, codeText.right(1));
                            Settle();
                        },
                        [&] { RawLookUp(raw, lookupSql.c_str(), code); }, startTyping));
    // An empty box would mean that the completing keystroke filled nothing in, and the figure
    // above would not include a lookup at all.
    if (host->name->text().isEmpty())
        Fail(QStringLiteral("the typed code %1 was not looked up").arg(codeText));
    PrintComparison(QStringLiteral("keystroke matching no code (%1 %2) vs the one-off lookup query").arg(rows).arg(what),
                    Compare(
                        11,
                        [&] {
                            TypeKey(typing, Qt::Key_Z, QStringLiteral("Z"));
                            Settle();
                        },
                        [&] { RawLookUp(raw, lookupSql.c_str(), "ZZZZ"); },
                        [&] {
                            // The first Z is typed here, so the timed keystroke turns "Z" into
                            // "ZZ" and does not include emptying the box.
                            typing->clear();
                            TypeKey(typing, Qt::Key_Z, QStringLiteral("Z"));
                        }));

    QAbstractItemModel *codes = host->picker->model();
    const std::string prefix = code.substr(0, code.size() - 2);
    // A range in place of LIKE, so that an index on the code can answer it. In SQLite || binds
    // tighter than <, so the upper bound is the prefix followed by U+FFFF: for "AB" the range
    // takes in "AB99" and stops before "AC". ?1 stands twice but is bound once.
    const std::string prefixSql = "SELECT rowid FROM " + tableName
        + " WHERE 员工编号 >= ?1 AND 员工编号 < ?1 || char(65535) ORDER BY 员工编号, rowid LIMIT 1";
    auto search = [&] {
        // The flags are those of Qt's own keyboard search in item views. With one hit asked for,
        // the search can stop at the first match.
        const QModelIndexList found = codes->match(codes->index(0, 0), Qt::DisplayRole, QString::fromStdString(prefix), 1,
                                                   Qt::MatchStartsWith | Qt::MatchWrap);
        // Tested before first() is called, which needs a list that is not empty.
        if (found.isEmpty())
            Fail(QStringLiteral("no code starts with %1").arg(QString::fromStdString(prefix)));
        Sink = Sink + found.first().row();
    };
    const double residentBefore = ResidentMb();
    // Has to run before the comparison below, whose repeated searches would no longer show what
    // the first one costs in time and memory.
    const double firstSearch = MillisecondsOf(search);
    PrintLine(QStringLiteral("first popup keyboard search after binding (%1 %2): %3, resident size %4 MB")
                  .arg(rows)
                  .arg(what)
                  .arg(DurationText(firstSearch))
                  .arg(ResidentMb() - residentBefore, 0, 'f', 1, QLatin1Char('+')));
    PrintComparison(QStringLiteral("popup keyboard search for a prefix (%1 %2) vs the indexed prefix query").arg(rows).arg(what),
                    Compare(
                        11,
                        search, [&] { RawLookUp(raw, prefixSql.c_str(), prefix); }));

    int chosen = 0;
    const std::string copiedSql = "SELECT 员工姓名 FROM " + tableName + " WHERE 员工编号 = ?";
    auto pickUntimed = [&] {
        // The same code each time, so both sides read warm pages.
        chosen = rows / 24 * 11 / 12 % codes->rowCount();
        // setCurrentIndex() does not emit activated(), which QComboBox keeps for a user's choice.
        // The timed step emits it by hand, so the selection itself stays out of the figure.
        host->picker->setCurrentIndex(chosen);
    };
    const QString chooseLabel = QStringLiteral("choose a code from the list (%1 %2, the lookup filling the box) vs ")
                                    .arg(rows)
                                    .arg(what);
    // Times the same choice twice, against reading every column and against reading the name
    // alone. The pairs hold pointers to the two strings, which outlive the loop.
    for (const auto &[sql, baseline] : {std::pair{&lookupSql, "the one-off query of every column"},
                                        std::pair{&copiedSql, "the one-off query of the copied column"}})
        PrintComparison(chooseLabel + QString::fromLatin1(baseline),
                        Compare(
                            11, [&] { emit host->picker->activated(chosen); },
                            [&] { RawLookUp(raw, sql->c_str(), host->picker->code().toStdString()); }, pickUntimed));
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to be set before QApplication is constructed, because the constructor loads the platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    const int employees = RowCountArgument(argc, argv, 100000);
    // Twelve attendance rows for each employee, 1200000 with the default of 100000.
    const int attendance = employees * 12;

    BookGenerator book;
    PrintLine(QStringLiteral("generate book (%1 employees, %2 attendance rows, raw C API): %3")
                  .arg(employees)
                  .arg(attendance)
                  .arg(DurationText(MillisecondsOf([&] {
                      book.addDepartmentsAndTitles();
                      book.addEmployees(employees);
                      book.addAttendance(attendance);
                  }))));
    FailOnAnyBox();
    // Set before ModMain::DatabasePath() is asked below. The lambda holds book by reference, which
    // is sound because book lives until main returns.
    SetPlatformStandIns(PlatformStandIns{{}, {}, [&book] { return book.folder(); }});
    try {
        ModMain::DBConn().open(ModMain::DatabasePath());
        // A second connection to the book beside the program's. Declared inside the try block, it
        // is closed before the program's own connection is.
        RawDatabase raw(book.databasePath());
        BenchList(raw, QStringLiteral("员工档案"), "employees", employees);
        BenchList(raw, QStringLiteral("考勤信息"), "attendance rows", attendance);
    } catch (const DbError &error) {
        Fail(QStringLiteral("%1 (%2)").arg(error.text()).arg(error.number()));
    }
    ModMain::DBConn().close();
    return 0;
}
