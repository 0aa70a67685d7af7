// The pay and leave windows on a large book, driven as an operator would:
// open the two entry windows (their code picker lists every employee),
// confirm an entry, open the two maintenance windows, step, save a change,
// and type into a pay item. Each figure is set beside the raw sqlite3 C API
// doing the same reads or writes.

#include "BenchRun.h"
#include "BenchTask.h"
#include "BookGenerator.h"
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
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cstdio>
#include <cstdlib>

namespace {

// Steps per timed run. The button side and the raw side both loop this many times, so the two
// totals compare like with like.
constexpr int MoveClicks = 1000;
// Loop length on both sides of the keystroke measurement and also the divisor in perCall, so the
// two uses must stay tied to this one constant. The raw side reads rowids 1 to this number.
constexpr int Keystrokes = 1000;

// Results of the raw reads are added here. Being volatile, it must really be written, which keeps
// the optimizer from dropping reads whose values nobody uses.
volatile unsigned long long Sink;


// The four tasks are told apart by address: the loops below compare a pointer with &PayManage or
// &ModPay to choose the recordset, table and button names. A copy of one of them would take the
// other branch.
const BenchTask PayManage{"mnuPlanPay", "FrmPayManage"};
const BenchTask ModPay{"mnuUpdatePay", "FrmModPay"};
const BenchTask MoveInfo{"mnuAddMove", "FrmMoveInfo"};
const BenchTask ModifyMove{"mnuModifyMove", "FrmModifyMove"};
// The order is that of the pay row's columns: enterPay types row[i + 3] into PayItems[i], so
// TxtPay gets row[3] and TxtSafety gets row[10].
const char *const PayItems[8] = {"TxtPay",   "TxtTimeOver", "TxtAllowance", "TxtRent",
                                 "TxtBonus", "TxtOther",    "TxtAnnuities", "TxtSafety"};

// Drives the windows through their own controls while a second, raw connection to the same
// database file does the comparable SQL. Writes from both sides land in the same tables, so each
// scenario leaves rows behind for the ones after it.
class Bench {
public:
    // The four lookups are prepared once here, so the raw timings contain only bind, step and
    // reset. Preparing needs the tables to exist in the book already.
    Bench(const BookGenerator &book, long long employees)
        : raw_(book.databasePath()), employees_(employees),
          payRead_(raw_.handle(), "SELECT * FROM 员工工资 WHERE rowid=?"),
          leaveRead_(raw_.handle(), "SELECT * FROM 请假信息 WHERE rowid=?"),
          codeRead_(raw_.handle(), "SELECT 员工编号 FROM 员工档案 WHERE rowid=?"),
          employeeRead_(raw_.handle(), "SELECT * FROM 员工档案 WHERE 员工编号=?")
    {
        // Answers every message request with Ok at once, so a scenario never waits for a person,
        // and keeps the request so that checkSaved can tell which message came. The lambda holds
        // this object's address, so the object has to stay alive while windows can raise messages.
        SetMessageResponder([this](const MessageRequest &request) {
            lastBox_ = request;
            return MessageAnswer::Ok;
        });
    }

    void entryWindows()
    {
        // Stands in for filling the picker: all rowids, then only the 30 codes an opened list
        // would show. The first 30 entries are indexed unchecked, so the book must hold at least
        // 30 employees.
        auto rawList = [&] {
            const std::vector<long long> rowids = RawRowids(raw_.handle(), "员工档案");
            for (int i = 0; i < 30; ++i) // the codes a dropped-down list shows
                readRow(codeRead_, rowids[std::size_t(i)]);
        };
        for (const BenchTask *task : {&PayManage, &MoveInfo}) {
            // Bound by reference because the reset lambda of the first comparison has to close the
            // window's own list, not a copy of it.
            Recordset &list = task == &PayManage ? ModMain::Rs().PayManageCodeList : ModMain::Rs().MoveInfoCodeList;
            PrintComparison(QStringLiteral("open %1, first of the run (picker lists %2 employees) vs SELECT rowid "
                                           "into a vector + the first 30 codes")
                                .arg(QString::fromLatin1(task->name))
                                .arg(employees_),
                            Compare(
                                7,
                                [&] {
                                    task->open();
                                    showList(*task);
                                },
                                rawList,
                                [&] {
                                    task->close();
                                    // Closing the window alone would leave its code list loaded.
                                    // With the list closed too, the next open has to read it
                                    // again, which is what sets this figure apart from the "list
                                    // kept" one below.
                                    list.close();
                                }));
            PrintComparison(QStringLiteral("open %1 again (list kept) vs the first 30 codes")
                                .arg(QString::fromLatin1(task->name)),
                            Compare(
                                7,
                                [&] {
                                    task->open();
                                    showList(*task);
                                },
                                [&] {
                                    // No rowid vector here, since the window keeps its list as
                                    // well. Rowids 1 to 30 are asked for directly, and readRow
                                    // passes over one that does not exist.
                                    for (int i = 1; i <= 30; ++i)
                                        readRow(codeRead_, i);
                                },
                                [&] { task->close(); }));
        }
    }

    void payConfirmation()
    {
        // Opened before the comparison starts, so the cost of opening is not part of the
        // confirmation figure.
        PayManage.open();
        RawStatement insert(raw_.handle(), "INSERT INTO 员工工资 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        // Only the raw lambda advances n, after its insert. A window run followed by its raw run
        // therefore saves the same PayRow(n) through both paths.
        long long n = 0;
        PrintComparison(QStringLiteral("FrmPayManage confirmation (code typed and looked up, 8 items typed, CmdOK) vs "
                                       "the code's lookup + INSERT in a transaction"),
                        Compare(
                            11,
                            [&] {
                                // Forgets the message of the previous run. Otherwise an old
                                // "saved" text would satisfy checkSaved even if this confirmation
                                // raised no message at all.
                                lastBox_ = {};
                                enterPay(PayRow(n));
                                PayManage.click("CmdOK");
                                checkSaved(QStringLiteral("数据已被保存"));
                            },
                            [&] {
                                lookUp(PayRow(n).front().text);
                                store(insert, PayRow(n));
                                ++n;
                            }));

        auto *item = PayManage.find<QLineEdit>("TxtOther");
        PrintComparison(QStringLiteral("keystroke in a pay item (text changed, net pay worked out and shown), per key, "
                                       "vs one raw row read"),
                        perCall(Compare(
                            5,
                            [&] {
                                // QLineEdit signals a text change only when the text differs from
                                // what it holds. Counting up gives a new text on each pass, and a
                                // new run starts at 0 after 999, so no pass is a no-op.
                                for (int i = 0; i < Keystrokes; ++i)
                                    item->setText(QString::number(i));
                            },
                            [&] {
                                for (int i = 0; i < Keystrokes; ++i)
                                    readRow(payRead_, 1 + i);
                            })));
        PayManage.close();
    }

    void leaveConfirmation()
    {
        MoveInfo.open();
        RawStatement insert(raw_.handle(), "INSERT INTO 请假信息 VALUES (?,?,?,?,?)");
        long long n = 0;
        PrintComparison(QStringLiteral("FrmMoveInfo confirmation (code typed and looked up, dates, reason, cmdOK) vs "
                                       "the code's lookup + INSERT in a transaction"),
                        Compare(
                            11,
                            [&] {
                                lastBox_ = {};
                                const RowValues row = LeaveRow(n);
                                MoveInfo.find<QComboBox>("CmbCode")->lineEdit()->setText(text(row[0]));
                                // setText emits textChanged but not textEdited, which Qt reserves
                                // for typing by the user. It is emitted by hand so that whatever
                                // listens for typed codes runs as it would for an operator.
                                Q_EMIT MoveInfo.find<QComboBox>("CmbCode")->lineEdit()->textEdited(text(row[0]));
                                MoveInfo.find<QDateEdit>("DTPmovedate")->setDate(QDate::fromString(text(row[2]), Qt::ISODate));
                                MoveInfo.find<QDateEdit>("DTPfolddate")->setDate(QDate::fromString(text(row[3]), Qt::ISODate));
                                MoveInfo.find<QPlainTextEdit>("TxtRemark")->setPlainText(text(row[4]));
                                MoveInfo.click("cmdOK");
                                checkSaved(QStringLiteral("数据已被保存"));
                            },
                            [&] {
                                lookUp(LeaveRow(n).front().text);
                                store(insert, LeaveRow(n));
                                ++n;
                            }));
        MoveInfo.close();
    }

    // For each window: opening, stepping with and without painting, then saving. The raw side
    // takes its rowids from the window's own recordset, so both walk the same rows in the same
    // order. Both tables need at least one row, because front(), back() and the modulo below
    // assume it.
    void maintenanceWindows()
    {
        for (const BenchTask *task : {&ModPay, &ModifyMove}) {
            const bool pay = task == &ModPay;
            RawStatement &read = pay ? payRead_ : leaveRead_;
            const char *table = pay ? "员工工资" : "请假信息";
            Recordset &rs = pay ? ModMain::Rs().ModPay : ModMain::Rs().ModifyMove;
            // The row count is read from the table at this moment, so it includes the rows the two
            // confirmation scenarios have added to the generated ones.
            PrintComparison(QStringLiteral("open %1 (%2 rows; %3) vs SELECT rowid into a vector + read of the "
                                           "row shown")
                                .arg(QString::fromLatin1(task->name))
                                .arg(RawRowids(raw_.handle(), table).size())
                                .arg(pay ? QStringLiteral("reopened at every load")
                                         : QStringLiteral("kept, reopened on the row left current")),
                            Compare(
                                7, [&] { task->open(); },
                                [&] {
                                    const std::vector<long long> rowids = RawRowids(raw_.handle(), table);
                                    readRow(read, rowids.front());
                                },
                                [&] { task->close(); }));

            // Recordset position from which the raw side starts, refreshed by the comparison's
            // last lambda. Lookups begin one past it and wrap at the end: with 5 rows and from =
            // 3, the first three go to indexes 4, 0 and 1.
            std::size_t from = 0;
            PrintComparison(QStringLiteral("%1: step %2 rows (CmdMove, each row shown and painted) vs %2 rowid "
                                           "lookups")
                                .arg(QString::fromLatin1(task->name))
                                .arg(MoveClicks),
                            Compare(
                                5,
                                [&] {
                                    for (int i = 0; i < MoveClicks; ++i)
                                        task->click("CmdMove");
                                },
                                [&] {
                                    for (int i = 1; i <= MoveClicks; ++i)
                                        readRow(read, rs.rowids()[(from + std::size_t(i)) % rs.rowids().size()]);
                                },
                                [&] { from = std::size_t(rs.position()); }));
            PrintComparison(QStringLiteral("%1: step %2 rows (CmdMove handler only, painted once at the end) vs %2 "
                                           "rowid lookups")
                                .arg(QString::fromLatin1(task->name))
                                .arg(MoveClicks),
                            Compare(
                                5,
                                [&] {
                                    // Clicks the button object directly instead of through the
                                    // task. Events are processed only after the loop, so painting
                                    // is paid for once and the handler's own cost shows.
                                    for (int i = 0; i < MoveClicks; ++i)
                                        task->find<QAbstractButton>("CmdMove")->click();
                                    QApplication::processEvents();
                                },
                                [&] {
                                    for (int i = 1; i <= MoveClicks; ++i)
                                        readRow(read, rs.rowids()[(from + std::size_t(i)) % rs.rowids().size()]);
                                },
                                [&] { from = std::size_t(rs.position()); }));

            RawStatement update(raw_.handle(), pay ? "UPDATE 员工工资 SET 底薪=?, 实发工资=? WHERE rowid=?"
                                                   : "UPDATE 请假信息 SET 原因=? WHERE rowid=?");
            // Shared by both sides: the window increments it before typing, and the raw update
            // reuses the value. At change = 1 the window types 3001 and the raw side writes 3001
            // and 5001. A new number each time means there is always a real change to save.
            int change = 0;
            PrintComparison(QStringLiteral("%1: save a change (%2, %3) vs UPDATE in a transaction + read of the "
                                           "next row")
                                .arg(QString::fromLatin1(task->name), pay ? "CmdEdit" : "cmdOK")
                                .arg(pay ? QStringLiteral("底薪 typed, CmdSave") : QStringLiteral("原因 typed, CmdSave")),
                            Compare(
                                11,
                                [&] {
                                    lastBox_ = {};
                                    // Editing starts with a differently named button in each
                                    // window, CmdEdit in one and cmdOK in the other. Both finish
                                    // with CmdSave.
                                    task->click(pay ? "CmdEdit" : "cmdOK");
                                    if (pay)
                                        task->find<QLineEdit>("TxtPay")->setText(QString::number(3000 + ++change));
                                    else
                                        task->find<QPlainTextEdit>("TxtRemark")->setPlainText(QString::number(++change));
                                    task->click("CmdSave");
                                    checkSaved(QStringLiteral("数据已被保存"));
                                },
                                [&] {
                                    // A row the window does not hold: writing the one it
                                    // shows would make its next save stale.
                                    const qint64 rowid = rs.rowids().back();
                                    // IMMEDIATE takes the write lock at the start of the
                                    // transaction instead of at the first write. BEGIN and COMMIT
                                    // are inside the timing because the window's save has to reach
                                    // the file too.
                                    raw_.execute("BEGIN IMMEDIATE");
                                    if (pay) {
                                        update.bindDouble(1, 3000 + change);
                                        update.bindDouble(2, 5000 + change);
                                        update.bindInt64(3, rowid);
                                    } else {
                                        update.bindText(1, std::to_string(change).c_str());
                                        update.bindInt64(2, rowid);
                                    }
                                    update.step();
                                    update.reset();
                                    raw_.execute("COMMIT");
                                    // Reads the row the recordset now stands on, to match the
                                    // window showing a row after its save.
                                    readRow(read, rs.rowids()[std::size_t(rs.position())]);
                                }));
            task->close();
        }
    }

private:
    static QString text(const FieldValue &value) { return QString::fromStdString(value.text); }

    // Expects a statement whose single parameter is a rowid. A missing row is not an error:
    // nothing is added to Sink. The reset is needed either way, because a statement left on a row
    // keeps its read transaction open and SQLite refuses new bindings on it.
    void readRow(RawStatement &statement, long long rowid)
    {
        statement.bindInt64(1, rowid);
        if (statement.step())
            Sink = Sink + TouchColumns(statement.handle());
        statement.reset();
    }

    // The same pattern as readRow, keyed by employee code. It is the raw counterpart of the lookup
    // the entry windows make when a code is typed.
    void lookUp(const std::string &code)
    {
        employeeRead_.bindText(1, code.c_str());
        if (employeeRead_.step())
            Sink = Sink + TouchColumns(employeeRead_.handle());
        employeeRead_.reset();
    }

    // One transaction per row, so each call pays for a full commit. Grouping several rows would
    // make the raw side cheaper than the single save it is set against.
    void store(RawStatement &insert, const RowValues &row)
    {
        raw_.execute("BEGIN IMMEDIATE");
        BindRow(insert, row);
        insert.step();
        insert.reset();
        raw_.execute("COMMIT");
    }

    // Drops the picker's list down and up, as an operator looking at it.
    static void showList(const BenchTask &task)
    {
        auto *picker = task.find<QComboBox>("CmbCode");
        picker->showPopup();
        // Lets the opened list be laid out and painted. Without this the popup would be hidden
        // again before its pending events ran, and the figure would miss the cost of showing it.
        QApplication::processEvents();
        picker->hidePopup();
    }

    // Types the code, the eight items and the date. row[1], row[2] and row[11] are not entered.
    // The code goes first, with textEdited emitted by hand because setText does not emit it.
    void enterPay(const RowValues &row)
    {
        auto *code = PayManage.find<QComboBox>("CmbCode")->lineEdit();
        code->setText(text(row[0]));
        Q_EMIT code->textEdited(text(row[0]));
        // Fifteen significant digits keep the amounts intact. The default of six would turn
        // 12345.67 into 12345.7.
        for (int i = 0; i < 8; ++i)
            PayManage.find<QLineEdit>(PayItems[i])->setText(QString::number(row[std::size_t(i) + 3].number, 'g', 15));
        PayManage.find<QDateEdit>("DTPicker1")->setDate(QDate::fromString(text(row[12]), Qt::ISODate));
    }

    // Guards the timings: a confirmation the window refused would otherwise count as a very fast
    // save. The text must match exactly, and on a mismatch the message that did come is reported.
    void checkSaved(const QString &expected) const
    {
        if (lastBox_.text != expected)
            Fail(QStringLiteral("not saved: %1 / %2").arg(lastBox_.title, lastBox_.text));
    }

    // Valid only for comparisons whose two sides both loop Keystrokes times. A total of 500 ms
    // becomes 0.5 ms per key.
    static Comparison perCall(Comparison total)
    {
        return {total.kelvaneMs / Keystrokes, total.rawMs / Keystrokes};
    }

    // Must stay declared before the statements. Members are built in declaration order and
    // destroyed in reverse, so the connection exists when they are prepared and outlasts them.
    RawDatabase raw_;
    long long employees_;
    RawStatement payRead_;
    RawStatement leaveRead_;
    RawStatement codeRead_;
    RawStatement employeeRead_;
    // Last message a window raised, written by the responder and cleared before each timed save.
    MessageRequest lastBox_;
};

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(QuietPopupWarnings);
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set before
    // the next line. Offscreen lets the windows paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    ModMain::UseTaskCommands(TaskCommands());
    // The argument is a divisor here, not a row count: 10 gives 10,000 employees, 120,000 pay rows
    // and 30,000 leave rows. The divisions are whole-number ones.
    const int scale = RowCountArgument(argc, argv, 1);
    const long long employees = 100000 / scale;

    BookGenerator book;
    PrintLine(QStringLiteral("generate book (%1 employees, %2 pay rows, %3 leave rows, raw C API): %4")
                  .arg(employees)
                  .arg(1200000 / scale)
                  .arg(300000 / scale)
                  .arg(DurationText(MillisecondsOf([&] {
                      book.addDepartmentsAndTitles();
                      book.addEmployees(employees);
                      book.addPay(1200000 / scale);
                      book.addLeave(300000 / scale);
                  }))));
    try {
        // Points the program at the generated book's folder. It is set before the database path is
        // asked for on the next line.
        SetPlatformStandIns(PlatformStandIns{{}, {}, [&book] { return book.folder(); }});
        ModMain::DBConn().open(ModMain::DatabasePath());
        ModMain::MainWindow()->show();
        // Gets the main window's first painting out of the way, so that it does not fall into the
        // first timed opening.
        QApplication::processEvents();
        Bench bench(book, employees);
        // Runs before the other scenarios so that its first figure is not preceded by any other
        // use of the entry windows. The confirmations then add pay and leave rows, which the
        // maintenance windows load afterwards.
        bench.entryWindows();
        bench.payConfirmation();
        bench.leaveConfirmation();
        bench.maintenanceWindows();
    } catch (const DbError &error) {
        Fail(QStringLiteral("%1 (%2)").arg(error.text()).arg(error.number()));
    }
    return 0;
}
