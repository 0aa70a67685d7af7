/*
 * Runs the shift query window inside the real main window against a test database and checks its
 * layout, its results and how it behaves when the table cannot be read. AddShifts stores the
 * employees, Open triggers the menu command, Query types a shift and clicks the button, and
 * GridCodes reads back the employee codes. Opening already runs a query, so rows, renamed tables
 * and expected messages must be in place before Open. Controls are looked up by object name at
 * each use, so no pointer to a closed window is kept.
 */
#include "RecordWindow.h"
#include "MessageScript.h"
#include "StagedFailures.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/DesignFit.h"
#include "shell/FailureMessage.h"

#include <QComboBox>

namespace {

// Pending deletions are worked off first, so that a window just closed is no longer found. Returns
// null when no query window is open, which returnCloses relies on.
QWidget *Window()
{
    ProcessDeletes();
    return ModMain::MainWindow()->findChild<QWidget *>(QStringLiteral("FrmQueryPB"));
}

// Null if the window is closed or has no child with this name and type. Most callers dereference
// the result directly, so the window must be open by then.
template <class T = QWidget>
T *Control(const char *name)
{
    QWidget *window = Window();
    return window ? window->findChild<T *>(QLatin1String(name)) : nullptr;
}

// Goes through the menu command, as an operator would, and returns whatever window that produced,
// or null if none appeared.
QWidget *Open()
{
    Frmmdimain *main = ModMain::MainWindow();
    main->show();
    main->command(QStringLiteral("查询排班"))->trigger();
    return Window();
}

// Employees E1, E2, ... working the given shifts, in that order.
void AddShifts(TestDatabase &db, const QVariantList &shifts)
{
    for (int i = 0; i < shifts.size(); ++i) {
        // Codes count from 1 and list indexes from 0, so the shift at index 1 belongs to E2.
        QVariantList row = RecordWindow::EmployeeRow(QStringLiteral("E%1").arg(i + 1));
        // Index 26 is the 排班 column, as windowAsDesigned confirms from the grid's headings.
        row[26] = shifts[i];
        RecordWindow::InsertEmployee(db, row);
    }
}

// Column 0 holds 员工编号. Codes come in grid order, so comparing them with a list checks the order of
// the rows as well as their choice.
QStringList GridCodes()
{
    QAbstractItemModel *model = Control<QTableView>("DG")->model();
    QStringList codes;
    for (int row = 0; row < model->rowCount(); ++row)
        codes << model->data(model->index(row, 0)).toString();
    return codes;
}

// The click is delivered before this returns, so the grid can be read straight afterwards, and an
// expected message must be scripted before the call.
void Query(const QString &shift)
{
    ReplaceText(Control("comPb"), shift);
    QTest::mouseClick(Control<QPushButton>("CmdQuery"), Qt::LeftButton);
}

// Takes 员工档案 out of the book while an open query window reads it. A
// server renames no table a reader has open, so there the book's schema
// steps aside for an empty one of its name instead: either way a new read
// finds no 员工档案 (on a server, the window's open picture neither).
void HideEmployeeTable(TestDatabase &db)
{
    if (!TestDatabase::onServer()) {
        db.execute(QStringLiteral("ALTER TABLE 员工档案 RENAME TO 改名"));
        return;
    }
    // The name is read before the rename, because both following statements are built from it.
    const QString schema = db.scalar(QStringLiteral("SELECT current_schema()")).toString();
    db.execute(QStringLiteral("ALTER SCHEMA %1 RENAME TO %1_aside").arg(schema));
    // This can only follow the rename, which frees the name. Unqualified table names then resolve
    // to the empty schema.
    db.execute(QStringLiteral("CREATE SCHEMA %1").arg(schema));
}

void RestoreEmployeeTable(TestDatabase &db)
{
    if (!TestDatabase::onServer()) {
        db.execute(QStringLiteral("ALTER TABLE 改名 RENAME TO 员工档案"));
        return;
    }
    // The empty schema now bears the original name, so this yields the same name as in
    // HideEmployeeTable, and the real tables are under that name plus _aside.
    const QString schema = db.scalar(QStringLiteral("SELECT current_schema()")).toString();
    db.execute(QStringLiteral("DROP SCHEMA %1").arg(schema));
    db.execute(QStringLiteral("ALTER SCHEMA %1_aside RENAME TO %1").arg(schema));
}

// By position these become E1 to E7. E4 has an empty shift and E5 has none, which tells the two
// apart; E6 differs from E7 only by the apostrophe, so a query that dropped it would find E7.
const QVariantList Shifts{QStringLiteral("全天"), QStringLiteral("夜班"), QStringLiteral("全天"), QStringLiteral(""),
                          QVariant(), QStringLiteral("上'午"), QStringLiteral("上午")};

} // namespace

class TestFrmQueryPB : public QObject {
    Q_OBJECT
private slots:
    void windowAsDesigned()
    {
        TestDatabase db;
        MessageScript script;
        QWidget *window = Open();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("查询员工信息"));
        QCOMPARE(window->parentWidget()->size(), QSize(Twips(6570), Twips(5430)));
        const QWidget *main = ModMain::MainWindow();
        QCOMPARE(window->parentWidget()->pos(), QPoint(main->width() / 4, main->height() / 20));
        QCOMPARE(Control<QLabel>("Label1")->text(), QStringLiteral("排班信息:"));
        auto *shift = Control<QComboBox>("comPb");
        QStringList items;
        for (int i = 0; i < shift->count(); ++i)
            items << shift->itemText(i);
        QCOMPARE(items, QStringList({"上午", "下午", "全天", "夜班"}));
        QCOMPARE(shift->currentText(), QStringLiteral("全天"));
        QCOMPARE(Control<QPushButton>("CmdQuery")->text(), QStringLiteral("查询(&Q)"));
        QVERIFY(Control<QPushButton>("CmdQuery")->isDefault());
        QCOMPARE(Control<QPushButton>("CmdRetrun")->text(), QStringLiteral("返回(&R)"));
        auto *grid = Control<QTableView>("DG");
        QCOMPARE(grid->geometry(), ShownRect(grid, QRect(Twips(120), Twips(600), Twips(6375), Twips(4695))));
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QAbstractItemModel *model = grid->model();
        QCOMPARE(model->columnCount(), 27);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("员工编号"));
        QCOMPARE(model->headerData(26, Qt::Horizontal).toString(), QStringLiteral("排班"));
    }

    void queryAtOpening()
    {
        TestDatabase db;
        MessageScript script;
        AddShifts(db, Shifts);
        Open();
        // The box starts on 全天, and of the seven rows only E1 and E3 work it.
        QCOMPARE(GridCodes(), QStringList({"E1", "E3"}));
        QAbstractItemModel *model = Control<QTableView>("DG")->model();
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
    }

    void shiftQuery_data()
    {
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("night shift") << "夜班" << QStringList{"E2"};
        QTest::newRow("typed with spaces around it") << "  夜班 " << QStringList{"E2"};
        QTest::newRow("empty shift: the rows saved with an empty shift, not those without one")
            << "" << QStringList{"E4"};
        // Trimming turns this into the empty shift, so it finds E4 and still not E5, whose column
        // is null.
        QTest::newRow("only spaces") << "   " << QStringList{"E4"};
        QTest::newRow("apostrophe matched as typed") << "上'午" << QStringList{"E6"};
        QTest::newRow("a shift nobody works") << "下午" << QStringList{};
    }
    void shiftQuery()
    {
        QFETCH(QString, shift);
        QFETCH(QStringList, expected);
        TestDatabase db;
        MessageScript script;
        AddShifts(db, Shifts);
        Open();
        Query(shift);
        QCOMPARE(GridCodes(), expected);
        VERIFY_MESSAGES(script);
    }

    void enterRunsTheQuery()
    {
        TestDatabase db;
        MessageScript script;
        AddShifts(db, Shifts);
        Open();
        ReplaceText(Control("comPb"), QStringLiteral("夜班"));
        // An editable combo box takes its typing in an inner line edit, so Return is sent there;
        // the default button then runs the query.
        QTest::keyClick(Control<QComboBox>("comPb")->lineEdit(), Qt::Key_Return);
        QCOMPARE(GridCodes(), QStringList{"E2"});
    }

    // The result is its own: later changes show at the next query only.
    void resultUnchangedUntilNextQuery()
    {
        TestDatabase db;
        MessageScript script;
        AddShifts(db, Shifts);
        Open();
        // E1 leaves 全天 behind the window's back. The grid must go on showing E1 and E3 until the
        // query below, which finds E3 alone.
        db.execute(QStringLiteral("UPDATE 员工档案 SET 排班 = '夜班' WHERE 员工编号 = 'E1'"));
        QCOMPARE(GridCodes(), QStringList({"E1", "E3"}));
        // Hiding and showing the window would reveal a grid that reads the table again whenever it
        // is painted.
        ModMain::MainWindow()->hide();
        ModMain::MainWindow()->show();
        QCOMPARE(GridCodes(), QStringList({"E1", "E3"}));
        Query(QStringLiteral("全天"));
        QCOMPARE(GridCodes(), QStringList{"E3"});
    }

    void failureAtOpeningReported()
    {
        TestDatabase db;
        // No window reads the table yet, so a plain rename is enough here, without
        // HideEmployeeTable.
        db.execute(QStringLiteral("ALTER TABLE 员工档案 RENAME TO 改名"));
        MessageScript script;
        script.expect(FailureText(MissingTableError(QStringLiteral("员工档案"))), QStringLiteral("非法操作"),
                      MessageIcon::Error);
        // The window must open in spite of the failed query, with an empty grid, and must work
        // once the table is back.
        QVERIFY(Open());
        VERIFY_MESSAGES(script);
        QCOMPARE(GridCodes(), QStringList());

        db.execute(QStringLiteral("ALTER TABLE 改名 RENAME TO 员工档案"));
        AddShifts(db, Shifts);
        Query(QStringLiteral("夜班"));
        QCOMPARE(GridCodes(), QStringList{"E2"});
        QVERIFY(!db.programEnded());
    }

    void failureOnQueryKeepsTheResult()
    {
        TestDatabase db;
        AddShifts(db, Shifts);
        MessageScript script;
        Open();
        QCOMPARE(GridCodes(), QStringList({"E1", "E3"})); // the result the operator has seen
        HideEmployeeTable(db);
        script.expect(FailureText(MissingTableError(QStringLiteral("员工档案"))), QStringLiteral("非法操作"),
                      MessageIcon::Error);
        Query(QStringLiteral("夜班"));
        VERIFY_MESSAGES(script);
        QCOMPARE(GridCodes(), QStringList({"E1", "E3"}));
        // The box keeps the shift typed for the failed query while the grid still shows the 全天
        // result, so the two disagree until a query succeeds.
        QCOMPARE(Control<QComboBox>("comPb")->currentText(), QStringLiteral("夜班"));
        RestoreEmployeeTable(db);
    }

    void returnCloses()
    {
        TestDatabase db;
        MessageScript script;
        Open();
        QTest::mouseClick(Control<QPushButton>("CmdRetrun"), Qt::LeftButton);
        QVERIFY(!Window());
    }
};

KELVANE_TEST(TestFrmQueryPB)
#include "tst_FrmQueryPB.moc"
