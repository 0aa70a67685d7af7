/*
 * Drives the change-log window through its own controls and compares its grid with rows placed in
 * 修改记录, either inserted directly or left there by a save in the pay window. The two window handles
 * and the helpers at the top serve all the tests, and a slot ending in _data supplies the cases
 * for the slot of the same name without that ending. A query test fills the database, opens the
 * window, sets the criteria, clicks CmdQuery and then reads the grid, in that order. Rows are
 * recognised by their new value, so the order of those values is also the check of the sorting.
 */
#include "ChangeLogRows.h"
#include "MessageScript.h"
#include "TaskWindowHandle.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Platform.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTableView>

namespace {

const TaskWindowHandle ChangeLog("mnuChangeLog", "FrmChangeLog");
const TaskWindowHandle ModPay("mnuUpdatePay", "FrmModPay");

// Four log rows as four writes left them, oldest first; 新值 tells them apart.
void AddLogRows(TestDatabase &db)
{
    // Nine columns but seven bound values: the sixth column is fixed to 修改 and the eighth to an
    // empty text, so each list below skips from the fifth column to the seventh and then to the
    // ninth.
    const QString insert = QStringLiteral("INSERT INTO 修改记录 VALUES (?, ?, ?, ?, ?, '修改', ?, '', ?)");
    // Users, tables and employee codes are spread so that each single criterion picks a different
    // pair: 员工工资 gives first and third, user B gives second and fourth, E1 gives first and fourth.
    db.execute(insert, {"2026-12-01 10:00:00", "A", "员工工资", "E1", "名E1 2005-01-31", "底薪", "first"});
    // The time is the last second of the day, so a query ending on 2026-12-05 finds this row only
    // if that day counts to its end; a comparison with its midnight would lose it.
    db.execute(insert, {"2026-12-05 23:59:59", "B", "部门管理", "", "销售部", "部门名称", "second"});
    db.execute(insert, {"2026-12-20 09:00:00", "A", "员工工资", "E2", "名E2 2005-01-31", "奖金", "third"});
    db.execute(insert, {"2026-12-22 09:30:00", "B", "员工档案", "E1", "名E1", "电话号码", "fourth"});
}

// The grid's column of 新值, top to bottom.
QStringList ShownNewValues()
{
    auto *grid = ChangeLog.control<QTableView>("VSChangeLog");
    QStringList shown;
    // Reads the model and not the painted cells, so rows scrolled out of sight count too. Column 8
    // is counted from zero and is the ninth value of the insert.
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        shown << grid->model()->index(row, 8).data().toString();
    return shown;
}

// Sets the state instead of toggling it, so passing false leaves the box unticked whatever it was
// before.
void Tick(const char *box, bool ticked)
{
    ChangeLog.control<QCheckBox>(box)->setChecked(ticked);
}

} // namespace

class TestFrmChangeLog : public QObject {
    Q_OBJECT
private slots:
    void windowAsDesigned()
    {
        TestDatabase db;
        QWidget *window = ChangeLog.open();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("修改记录"));
        // The window's parent is its frame, and the frame's geometry is measured in the frame's
        // own parent, which is why the width below is taken two levels up.
        const QRect frame = window->parentWidget()->geometry();
        QCOMPARE(frame.top(), ModMain::MainWindow()->height() / 20);
        QVERIFY(frame.left() >= 0);
        // QRect::right() is left + width - 1, so a strict comparison still allows a frame that
        // touches the edge: left 600 and width 400 give 999, inside a width of 1000.
        QVERIFY2(frame.right() < window->parentWidget()->parentWidget()->width(), "the window stands whole in the main window");
        auto *tables = ChangeLog.control<QComboBox>("CmbTable");
        QStringList items;
        for (int i = 0; i < tables->count(); ++i)
            items << tables->itemText(i);
        QCOMPARE(items, (QStringList{"管理用户", "部门管理", "员工职务", "员工档案", "考勤信息", "员工评价", "请假信息",
                                     "员工工资"}));
        QCOMPARE(ChangeLog.control<QCheckBox>("ChkTable")->text(), QStringLiteral("按表名："));
        QCOMPARE(ChangeLog.control<QCheckBox>("ChkUser")->text(), QStringLiteral("按用户："));
        QCOMPARE(ChangeLog.control<QCheckBox>("ChkCode")->text(), QStringLiteral("按员工编号："));
        QCOMPARE(ChangeLog.control<QCheckBox>("ChkDate")->text(), QStringLiteral("按日期："));
        QCOMPARE(ChangeLog.shown("DTPFromDate"), QStringLiteral("2026-12-22")); // today, by the test clock
        auto *grid = ChangeLog.control<QTableView>("VSChangeLog");
        QCOMPARE(grid->model()->rowCount(), 0);
    }

    // An empty text or a null date stands for an unticked criterion; the test derives the ticks
    // from the values, so a case needs no flags of its own.
    void newestFirstByTheCriteria_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QDate>("from"); // null: the dates not ticked
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing ticked: all, newest first")
            << "" << "" << "" << QDate() << QDate() << QStringList{"fourth", "third", "second", "first"};
        QTest::newRow("one table") << "员工工资" << "" << "" << QDate() << QDate() << QStringList{"third", "first"};
        QTest::newRow("one user") << "" << "B" << "" << QDate() << QDate() << QStringList{"fourth", "second"};
        QTest::newRow("one employee") << "" << "" << "E1" << QDate() << QDate() << QStringList{"fourth", "first"};
        QTest::newRow("days, the last one whole")
            << "" << "" << "" << QDate(2026, 12, 1) << QDate(2026, 12, 5) << QStringList{"second", "first"};
        // User A and 员工工资 still leave first and third; the code E1 and the single day each rule
        // out third. From and to are the same day, which must count as one whole day.
        QTest::newRow("every criterion") << "员工工资" << "A" << "E1" << QDate(2026, 12, 1) << QDate(2026, 12, 1)
                                         << QStringList{"first"};
        QTest::newRow("no such user") << "" << "C" << "" << QDate() << QDate() << QStringList{};
    }
    void newestFirstByTheCriteria()
    {
        QFETCH(QString, table);
        QFETCH(QString, user);
        QFETCH(QString, code);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, shown);
        TestDatabase db;
        AddLogRows(db);
        ChangeLog.open();
        Tick("ChkTable", !table.isEmpty());
        // With no table in the case, the empty text selects no entry of the list. The unticked box
        // is then what keeps the table out of the query.
        ChangeLog.control<QComboBox>("CmbTable")->setCurrentText(table);
        Tick("ChkUser", !user.isEmpty());
        ChangeLog.type("TxtUser", user);
        Tick("ChkCode", !code.isEmpty());
        ChangeLog.type("TxtCode", code);
        Tick("ChkDate", from.isValid());
        if (from.isValid()) {
            ChangeLog.setDate("DTPFromDate", from);
            ChangeLog.setDate("DTPToDate", to);
        }
        ChangeLog.click("CmdQuery");
        // The lists are compared in order, so a right selection sorted oldest first fails as well.
        QCOMPARE(ShownNewValues(), shown);
        // The count label must agree with the grid even when nothing matches, where it reads 0.
        QCOMPARE(ChangeLog.shown("LblCount"), QString::number(shown.size()));
    }

    // A pay item changed in the pay window is found in 修改记录 with its old
    // and new value; a save that changed nothing leaves no row.
    void payWindowSavesShowInTheLog_data()
    {
        QTest::addColumn<QString>("basePay");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("saved unchanged") << "" << QStringList{};
        // One typed value gives two log rows, because the net pay 实发工资 follows the base pay: all
        // other items are 0, so both go from 3000 to 3500.
        QTest::newRow("base pay raised")
            << "3500"
            << QStringList{"Administrator|员工工资|E1|名E1 2005-01-31|修改|底薪|3000|3500",
                           "Administrator|员工工资|E1|名E1 2005-01-31|修改|实发工资|3000|3500"};
    }
    void payWindowSavesShowInTheLog()
    {
        QFETCH(QString, basePay);
        QFETCH(QStringList, logged);
        TestDatabase db;
        // The row goes in by plain SQL and must leave no trace in the log: the unchanged case
        // expects the log to be empty afterwards.
        db.execute(QStringLiteral("INSERT INTO 员工工资 VALUES ('E1', '名E1', '部E1', 3000, 0, 0, 0, 0, 0, 0, 0, 3000, "
                                  "'2005-01-31')"));
        // This name is expected in the user column of the logged rows.
        ModMain::DBConn().setActor(QStringLiteral("Administrator"));
        MessageScript script;
        script.expect(QStringLiteral("数据已被保存"), QStringLiteral("保存成功"));
        ModPay.open();
        ModPay.click("CmdEdit");
        // With no base pay in the case, the record is still edited and saved untouched; the
        // success message comes all the same, but nothing may be logged.
        if (!basePay.isEmpty())
            ModPay.type("TxtPay", basePay);
        ModPay.click("CmdSave");
        VERIFY_MESSAGES(script);
        // The stored log is checked before the window opens, which separates a fault in writing
        // from one in showing.
        QCOMPARE(LoggedChanges(db), logged);

        ChangeLog.open();
        ChangeLog.click("CmdQuery");
        auto *grid = ChangeLog.control<QTableView>("VSChangeLog");
        QCOMPARE(grid->model()->rowCount(), logged.size());
        if (!logged.isEmpty()) {
            // The top row must be 实发工资, the last of the logged entries, so newest first also holds
            // between two rows of the same save.
            QStringList top;
            for (int column = 0; column < 9; ++column)
                top << grid->model()->index(0, column).data().toString();
            QCOMPARE(top, (QStringList{"2026-12-22 09:30:00", "Administrator", "员工工资", "E1", "名E1 2005-01-31", "修改",
                                       "实发工资", "3000", "3500"}));
        }
    }
};

KELVANE_TEST(TestFrmChangeLog)
#include "tst_FrmChangeLog.moc"
