/*
 * Drives the employee record window through its buttons and fields and compares what it shows with
 * what the table stores. A test first makes its TestDatabase, adds rows where it needs them, and
 * then opens the window; messages are queued in a MessageScript before the click that raises them
 * and checked after it. The window works on the recordset in ModMain::Rs(), which outlives it, so
 * several tests close and reopen the window to see which state carries over. Employees are coded
 * E1, E2 and so on, and the expected results follow from stepping through them in that order with
 * a wrap at the end.
 */
#include "MessageScript.h"
#include "RecordWindow.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/Recordset.h"
#include "platform/ServerSql.h"
#include "shell/DesignFit.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"

#include <QTimer>

// Lets a DbError be a column of test data, as engineFailuresReported_data uses it.
Q_DECLARE_METATYPE(DbError)

using namespace RecordWindow;

namespace {

// With no row to show, each of these must be blank; emptyTableAtLoad goes through the whole list.
const char *const TextFields[] = {"TxtCode",  "TxtName",   "CmbSex",    "TxtPlace",  "TxtEdu",      "TxtSubject",
                                  "TxtIDCard", "CmbMarrageState", "TxtPolity", "TxtTel", "TxtPostCode", "TxtEmail",
                                  "TxtAddress", "TxtBranch", "TxtTiltle", "TxtForID",  "TxtForTitle", "TxtForUnit",
                                  "TxtWork",  "TxtBeiZhu", "comPb"};
// Kept apart from TextFields because without a row these show ClockDate instead of a blank.
const char *const DatePickers[] = {"DTPBrithday", "DTPInCompanyDate", "DTPRiceDate",
                                   "DTPInBranchDate", "DTPTitleDate", "DTPForInToWork"};

// Zero leaves the window on the row it opened on. A count beyond the last row wraps to the first,
// so callers pass fewer moves than there are rows when they mean a certain row.
void MoveTimes(int times)
{
    for (int i = 0; i < times; ++i)
        Click("CmdMove");
}

// A failed QVERIFY or QCOMPARE returns from this helper only: the failure is recorded, but the
// calling test runs on. Tab 0 is part of the browsing state, so a test that turned the tab strip
// also checks here that it was turned back.
void VerifyBrowsing()
{
    QVERIFY(!Editing());
    QVERIFY(Control<QPushButton>("CmdRetrun")->isEnabled());
    QVERIFY(Control<QLineEdit>("TxtCode")->isReadOnly());
    QCOMPARE(Control<QTabWidget>("SSTRecord")->currentIndex(), 0);
}

QTableView *Grid()
{
    return Control<QTableView>("VSDateRecord");
}

// A read of a table dropped since it was opened fails in the engine's words;
// opening a table that is not there, in the database layer's own.
DbError TableGone(const QString &table)
{
    // The engine in use decides number and wording alike, so the expected failure is built at run
    // time: for 员工档案 the text is either relation "员工档案" does not exist or no such table: 员工档案.
    if (TestDatabase::onServer())
        return DbError(ServerStateCode("42P01"), QStringLiteral("relation \"%1\" does not exist").arg(table),
                       ServerStateCode("42P01"));
    return DbError(1, QStringLiteral("no such table: %1").arg(table));
}

// The statements that make the engine refuse every deletion of an employee
// with the text given, as a refused value.
QStringList RefuseDeletes(const QString &text)
{
    // PostgreSQL triggers call a function, so the server needs two statements, run in this order;
    // the other engine holds the body in the trigger itself. The text is pasted into a quoted SQL
    // literal, so an apostrophe in it would break the statement. The error code on the server
    // marks the failure as a constraint violation, which the test expects to arrive as
    // DbError::ValueRefused.
    if (TestDatabase::onServer())
        return {QStringLiteral("CREATE FUNCTION kept() RETURNS trigger LANGUAGE plpgsql AS "
                               "'BEGIN RAISE EXCEPTION ''%1'' USING ERRCODE = ''integrity_constraint_violation''; END'")
                    .arg(text),
                QStringLiteral("CREATE TRIGGER kept BEFORE DELETE ON 员工档案 FOR EACH ROW EXECUTE FUNCTION kept()")};
    return {QStringLiteral("CREATE TRIGGER kept BEFORE DELETE ON 员工档案 BEGIN SELECT RAISE(ABORT, '%1'); END")
                .arg(text)};
}

} // namespace

// A slot ending in _data fills the rows that the slot of the same name reads with QFETCH. Column
// names and types must match the fetched variables exactly; a mismatch shows up only when the test
// runs.
class TestMaintenanceScreen : public QObject {
    Q_OBJECT
private slots:
    void buttonRow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // In twips. The buttons stand 1440 apart and are 1215 wide, which leaves a gap of 225. The
        // value 4440 occurs twice because move is shown only while browsing and save only while
        // editing.
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("shownWhileBrowsing");
        QTest::addColumn<bool>("shownWhileEditing");
        QTest::newRow("add") << "CmdAdd" << "添加(&A)" << 120 << true << false;
        QTest::newRow("edit") << "CmdEdit" << "编辑(&E)" << 1560 << true << false;
        QTest::newRow("delete") << "CmdDel" << "删除(&D)" << 3000 << true << false;
        QTest::newRow("move") << "CmdMove" << "移动(&M)" << 4440 << true << false;
        QTest::newRow("save in the move button's place") << "CmdSave" << "保存(&S)" << 4440 << false << true;
        QTest::newRow("return") << "CmdRetrun" << "返回(&R)" << 5880 << true << true;
    }
    void buttonRow()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, left);
        QFETCH(bool, shownWhileBrowsing);
        QFETCH(bool, shownWhileEditing);
        TestDatabase db;
        Open();
        auto *button = Control<QPushButton>(name.toLatin1().constData());
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->geometry(), ShownRect(button, QRect(Twips(left), Twips(5520), Twips(1215), Twips(375))));
        // isHidden() reports the button's own state; isVisible() would also depend on whether its
        // parents are shown.
        QCOMPARE(!button->isHidden(), shownWhileBrowsing);
        // The table is empty here, yet the edit button must still switch the row of buttons over;
        // editSaveWithoutRow covers what a save does then.
        Click("CmdEdit");
        QCOMPARE(!button->isHidden(), shownWhileEditing);
    }

    // Tab goes from the last field on to the buttons, in the row's order.
    void buttonsFollowTheFieldsInTabOrder()
    {
        TestDatabase db;
        QWidget *window = Open();
        QStringList order;
        // The focus chain is a ring, so the walk ends on coming back to the window, or as soon as
        // it leaves the window's own children. Hidden widgets are in the chain too, which is why
        // CmdSave is found while browsing.
        for (QWidget *w = window->nextInFocusChain(); w != window && window->isAncestorOf(w); w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus && !w->objectName().isEmpty())
                order << w->objectName();
        // Everything from CmdAdd to the end of the walk must equal this list, so another named tab
        // stop behind the buttons fails the test as well.
        QCOMPARE(order.mid(order.indexOf(QStringLiteral("CmdAdd"))),
                 (QStringList{"CmdAdd", "CmdEdit", "CmdDel", "CmdMove", "CmdSave", "CmdRetrun"}));
        QVERIFY(order.indexOf(QStringLiteral("TxtBeiZhu")) < order.indexOf(QStringLiteral("CmdAdd")));
    }

    void listTabControls()
    {
        TestDatabase db;
        Open();
        auto *refresh = Control<QPushButton>("CmdRefresh");
        QVERIFY(refresh);
        QCOMPARE(refresh->text(), QStringLiteral("Refresh"));
        QVERIFY(refresh->isHidden());
        auto *timer = Control<QTimer>("Tmr");
        QVERIFY(timer);
        // QTimer counts in milliseconds, so a tick comes every six seconds, and the timer must
        // already be running right after the window opens.
        QCOMPARE(timer->interval(), 6000);
        QVERIFY(timer->isActive());
        QCOMPARE(Control<QTabWidget>("SSTRecord")->tabText(2), QStringLiteral("信息列表"));
    }

    void emptyTableAtLoad_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("move") << "CmdMove" << "移动记录";
        QTest::newRow("delete") << "CmdDel" << "删除记录";
    }
    void emptyTableAtLoad()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        TestDatabase db;
        MessageScript script;
        Open();
        for (const char *name : TextFields)
            QCOMPARE(Shown(name), QString());
        for (const char *name : DatePickers)
            QCOMPARE(Shown(name), ClockDate.toString(Qt::ISODate));
        QCOMPARE(Shown("LblCount"), QStringLiteral("0"));
        VerifyBrowsing();
        // Opening on an empty table is expected to be silent; the report comes only with the click
        // below.
        VERIFY_MESSAGES(script);

        // Delete asks for confirmation even when there is no row, and reports the missing record
        // only after the Yes. Move has no question and reports at once. The text is the same for
        // both, and the title tells them apart.
        if (button == u"CmdDel")
            script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除信息"), MessageAnswer::Yes);
        script.expect(NoRecords, title);
        Click(button.toLatin1().constData());
        VERIFY_MESSAGES(script);
        QCOMPARE(Shown("TxtCode"), QString());
        QCOMPARE(Shown("LblCount"), QStringLiteral("0"));
    }

    void moveWrapsAround_data()
    {
        QTest::addColumn<int>("rows");
        // The code shown after each click, without the E1 shown at opening. Three rows give E2,
        // E3, then E1 by wrapping, then E2 again; a single row wraps onto itself each time.
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("one row") << 1 << QStringList{"E1", "E1"};
        QTest::newRow("three rows") << 3 << QStringList{"E2", "E3", "E1", "E2"};
    }
    void moveWrapsAround()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, shown);
        TestDatabase db;
        AddEmployees(db, rows);
        MessageScript script;
        Open();
        QCOMPARE(Shown("TxtCode"), QStringLiteral("E1"));
        QCOMPARE(Shown("LblCount"), QString::number(rows));
        QStringList seen;
        for (int i = 0; i < shown.size(); ++i) {
            Click("CmdMove");
            seen << Shown("TxtCode");
        }
        QCOMPARE(seen, shown);
        VERIFY_MESSAGES(script);
    }

    void saveShowsNextRow_data()
    {
        QTest::addColumn<bool>("addition");
        QTest::addColumn<int>("moves"); // to the row that is changed
        QTest::addColumn<QString>("shownAfter");
        // A new row goes last, so the row after E4 is E1 by wrapping, even though E2 was current
        // when the addition began. For a change, the row after the changed one is shown: no moves
        // change E1 and show E2, two moves change E3 and wrap to E1.
        QTest::newRow("addition") << true << 1 << "E1";
        QTest::newRow("change of the first row") << false << 0 << "E2";
        QTest::newRow("change of a middle row") << false << 1 << "E3";
        QTest::newRow("change of the last row") << false << 2 << "E1";
    }
    void saveShowsNextRow()
    {
        QFETCH(bool, addition);
        QFETCH(int, moves);
        QFETCH(QString, shownAfter);
        TestDatabase db;
        AddEmployees(db, 3);
        MessageScript script;
        Open();
        MoveTimes(moves);
        // Starting on the second tab gives VerifyBrowsing something to prove: by the end of the
        // save the window must have turned back to tab 0.
        Control<QTabWidget>("SSTRecord")->setCurrentIndex(1);
        if (addition) {
            Click("CmdAdd");
            EnterRequired(QStringLiteral("E4"));
        } else {
            Click("CmdEdit");
            Type("TxtName", QStringLiteral("改名"));
        }
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(Shown("TxtCode"), shownAfter);
        QCOMPARE(Shown("LblCount"), QString::number(addition ? 4 : 3));
        VerifyBrowsing();
        // Row ids count from 1 and moves from 0, so the changed row has the id moves + 1; two
        // moves reach E3 with the id 3.
        if (addition)
            QCOMPARE(db.scalar(QStringLiteral("SELECT 性别 FROM 员工档案 WHERE 员工编号 = 'E4'")), QVariant("女"));
        else
            QCOMPARE(db.scalar(QStringLiteral("SELECT 员工姓名 FROM 员工档案 WHERE rowid = ?"), {moves + 1}),
                     QVariant("改名"));
    }

    void returnDisabledWhileEditing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("add") << "CmdAdd";
        QTest::newRow("edit") << "CmdEdit";
    }
    void returnDisabledWhileEditing()
    {
        QFETCH(QString, button);
        TestDatabase db;
        AddEmployees(db, 2);
        MessageScript script;
        Open();
        Click(button.toLatin1().constData());
        QVERIFY(Editing());
        QVERIFY(!Control<QPushButton>("CmdRetrun")->isEnabled());
        // An addition needs its required fields filled in before it can be stored. An edit already
        // holds the values of E1, and saving them unchanged must count as a successful save.
        if (button == u"CmdAdd")
            EnterRequired(QStringLiteral("E9"));
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QVERIFY(Control<QPushButton>("CmdRetrun")->isEnabled());
        Click("CmdRetrun");
        QVERIFY(!Window());
    }

    void deleteRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("moves");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("shownAfter");
        // After a deletion the row that followed is shown: deleting E2 shows E3, and deleting E3,
        // the last, wraps to E1. A No leaves both the table and the shown row alone.
        QTest::newRow("yes on a middle row") << 3 << 1 << true << QStringList{"E1", "E3"} << "E3";
        QTest::newRow("yes on the last row") << 3 << 2 << true << QStringList{"E1", "E2"} << "E1";
        QTest::newRow("no") << 3 << 1 << false << QStringList{"E1", "E2", "E3"} << "E2";
        QTest::newRow("yes on the only row") << 1 << 0 << true << QStringList{} << "";
    }
    void deleteRows()
    {
        QFETCH(int, rows);
        QFETCH(int, moves);
        QFETCH(bool, yes);
        QFETCH(QStringList, left);
        QFETCH(QString, shownAfter);
        TestDatabase db;
        AddEmployees(db, rows);
        MessageScript script;
        Open();
        MoveTimes(moves);
        script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除信息"),
                        yes ? MessageAnswer::Yes : MessageAnswer::No);
        // Deleting the only row leaves nothing to step on to, so the window reports missing
        // records under the title of the move button, unlike a delete on a table that was empty
        // from the start, which uses its own title.
        if (left.isEmpty())
            script.expect(NoRecords, QStringLiteral("移动记录"));
        Click("CmdDel");
        VERIFY_MESSAGES(script);
        QStringList codes;
        for (const QVariantList &row : Employees(db))
            codes << row[0].toString();
        QCOMPARE(codes, left);
        QCOMPARE(Shown("TxtCode"), shownAfter);
    }

    void refusedEntriesCorrected_data()
    {
        QTest::addColumn<bool>("addition");
        // How many saves in a row are refused before the code is corrected. Two show that a
        // refusal leaves the window able to be refused again in the same way.
        QTest::addColumn<int>("refusals");
        QTest::newRow("addition") << true << 1;
        QTest::newRow("addition refused twice") << true << 2;
        QTest::newRow("change") << false << 1;
    }
    void refusedEntriesCorrected()
    {
        QFETCH(bool, addition);
        QFETCH(int, refusals);
        TestDatabase db;
        AddEmployees(db, 3);
        const QList<QVariantList> before = Employees(db);
        MessageScript script;
        Open();
        Click("CmdMove"); // E2 is current: the row a stray write would land in
        if (addition) {
            Click("CmdAdd");
            EnterRequired(QStringLiteral("E1"));
        } else {
            Click("CmdEdit");
            Type("TxtCode", QStringLiteral("E1"));
        }
        // E1 is already the code of the first row, so each save is refused. The window has to stay
        // in editing with the entry as typed, and the table must equal the earlier snapshot in
        // every row and column.
        for (int i = 0; i < refusals; ++i) {
            script.expect(Refused, QStringLiteral("输入错误"), MessageIcon::Information);
            Click("CmdSave");
            VERIFY_MESSAGES(script);
            QVERIFY(Editing());
            QCOMPARE(Shown("TxtCode"), QStringLiteral("E1"));
            QCOMPARE(Employees(db), before);
        }
        Type("TxtCode", QStringLiteral("E9"));
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        VERIFY_MESSAGES(script);

        QList<QVariantList> expected = before;
        if (addition) {
            QList<QVariantList> after = Employees(db);
            QCOMPARE(after.size(), 4);
            QCOMPARE(after.mid(0, 3), before);
            QCOMPARE(after[3][0].toString(), QStringLiteral("E9"));
        } else {
            // Index 1 is E2, current since the move above, and column 0 is its code. The rest of
            // the snapshot stays as it was, so a write to another row or column fails the
            // comparison.
            expected[1][0] = QStringLiteral("E9");
            QCOMPARE(Employees(db), expected);
        }
    }

    void closingWhileEditingStoresNothing_data()
    {
        QTest::addColumn<bool>("addition");
        QTest::newRow("addition") << true;
        QTest::newRow("change") << false;
    }
    void closingWhileEditingStoresNothing()
    {
        QFETCH(bool, addition);
        TestDatabase db;
        AddEmployees(db, 3);
        const QList<QVariantList> before = Employees(db);
        MessageScript script;
        Open();
        Click("CmdMove");
        if (addition) {
            Click("CmdAdd");
            EnterRequired(QStringLiteral("E9"));
        } else {
            Click("CmdEdit");
            Type("TxtName", QStringLiteral("改名"));
        }
        // The return button is disabled while editing, so the window is closed directly instead.
        CloseActive();
        QVERIFY(!Window());
        // The recordset outlives the window. An edit still pending on it would be carried into the
        // next window, so closing must have cancelled it.
        QCOMPARE(ModMain::Rs().Record.editMode(), Recordset::EditMode::None);
        QCOMPARE(Employees(db), before);

        // The reopened window continues on E2, the row current before, and must show the stored
        // name and not the one typed.
        Open();
        QCOMPARE(Shown("TxtCode"), QStringLiteral("E2"));
        QCOMPARE(Shown("TxtName"), QStringLiteral("名E2"));
        VerifyBrowsing();
        VERIFY_MESSAGES(script);
    }

    void reopeningShowsRowLeftCurrent()
    {
        TestDatabase db;
        AddEmployees(db, 3);
        MessageScript script;
        Open();
        // Two moves from E1 reach E3. The position belongs to the recordset and not to the window,
        // so it must survive the closing.
        MoveTimes(2);
        Click("CmdRetrun");
        QVERIFY(!Window());
        Open();
        QCOMPARE(Shown("TxtCode"), QStringLiteral("E3"));
        QCOMPARE(Shown("LblCount"), QStringLiteral("3"));
        VERIFY_MESSAGES(script);
    }

    // A window reads the row it shows once as it opens, also where it
    // reopens on the row left current, and shows it as it is stored now.
    void openingReadsItsRowOnce_data()
    {
        QTest::addColumn<int>("movesBefore"); // -1: opened for the first time
        QTest::addColumn<QString>("shownCode");
        QTest::newRow("opened afresh") << -1 << "E1";
        QTest::newRow("reopened on the first row") << 0 << "E1";
        QTest::newRow("reopened on the row left current") << 2 << "E3";
    }
    void openingReadsItsRowOnce()
    {
        QFETCH(int, movesBefore);
        QFETCH(QString, shownCode);
        TestDatabase db;
        AddEmployees(db, 3);
        MessageScript script;
        // A negative count skips the first window altogether, while 0 opens and closes one without
        // moving.
        if (movesBefore >= 0) {
            Open();
            MoveTimes(movesBefore);
            Click("CmdRetrun");
        }
        // A second connection renames every employee behind the program's back, E3 becoming 改E3. A
        // window that showed a copy read earlier would still show the old name.
        Connection otherDesk;
        otherDesk.open(db.book());
        otherDesk.execute(QStringLiteral("UPDATE 员工档案 SET 员工姓名 = '改' || 员工编号"));
        QStringList statements;
        // The trace is on only while the window opens, so that earlier reads do not count. It
        // writes to a local list by reference and must be taken off before that list goes out of
        // scope.
        ModMain::DBConn().engine().setTrace([&](const QString &sql) { statements << sql; });
        Open();
        ModMain::DBConn().engine().setTrace({});

        // The read of a single row is recognised by this exact piece of SQL, so a change in how
        // the statement is spelled, even a space, breaks the count.
        QCOMPARE(statements.filter(QStringLiteral("WHERE rowid=?")).size(), 1);
        QCOMPARE(Shown("TxtCode"), shownCode);
        QCOMPARE(Shown("TxtName"), QStringLiteral("改") + shownCode);
        VERIFY_MESSAGES(script);
    }

    void listFillsAtRefresh_data()
    {
        QTest::addColumn<bool>("byTimer");
        QTest::newRow("timer tick") << true;
        QTest::newRow("refresh click") << false;
    }
    void listFillsAtRefresh()
    {
        QFETCH(bool, byTimer);
        TestDatabase db;
        AddEmployees(db, 3);
        MessageScript script;
        Open();
        // Fires the timer's signal by name instead of waiting six seconds for a tick. CmdRefresh
        // is hidden, so it is triggered with click() and not with the mouse.
        const auto refresh = [byTimer] {
            if (byTimer) {
                Control<QTabWidget>("SSTRecord")->setCurrentIndex(2); // ticks refresh a list that is shown
                QMetaObject::invokeMethod(Control<QTimer>("Tmr"), "timeout");
            } else {
                Control<QPushButton>("CmdRefresh")->click();
            }
        };
        // Fetched once and used after every refresh, so the test relies on a refresh filling this
        // same model and not putting another in its place.
        QAbstractItemModel *list = Grid()->model();
        QCOMPARE(list->rowCount(), 0);

        refresh();
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->columnCount(), 27);
        QCOMPARE(list->index(1, 0).data().toString(), QStringLiteral("E2"));
        QCOMPARE(list->index(2, 26).data().toString(), QStringLiteral("上午"));

        Click("CmdAdd"); // a pending addition is not a stored row
        EnterRequired(QStringLiteral("E4"));
        refresh();
        QCOMPARE(list->rowCount(), 3);
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        QCOMPARE(list->rowCount(), 3); // the grid keeps its copy until the next refresh
        refresh();
        QCOMPARE(list->rowCount(), 4);
        QCOMPARE(list->index(3, 0).data().toString(), QStringLiteral("E4"));
        VERIFY_MESSAGES(script);
    }

    void editSaveWithoutRow_data()
    {
        QTest::addColumn<int>("rows");
        // Two ways to be without a current row: the table was empty when opened, or its only row
        // was deleted in the window.
        QTest::newRow("empty table") << 0;
        QTest::newRow("last row deleted") << 1;
    }
    void editSaveWithoutRow()
    {
        QFETCH(int, rows);
        TestDatabase db;
        AddEmployees(db, rows);
        MessageScript script;
        Open();
        if (rows > 0) {
            script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除信息"), MessageAnswer::Yes)
                .expect(NoRecords, QStringLiteral("移动记录"));
            Click("CmdDel");
        }
        // Editing may begin without a row. The lack of one is reported only by the save, which
        // then drops the entries, returns to browsing and stores nothing.
        Click("CmdEdit");
        EnterRequired(QStringLiteral("E9"));
        script.expect(NoRecords, QStringLiteral("保存记录"));
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(EmployeeCount(db), 0);
        VerifyBrowsing();
        QCOMPARE(Shown("TxtCode"), QString());

        Click("CmdAdd"); // still usable
        EnterRequired(QStringLiteral("E9"));
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(EmployeeCount(db), 1);
        QCOMPARE(Shown("TxtCode"), QStringLiteral("E9"));
    }

    void engineFailuresReported_data()
    {
        QTest::addColumn<QStringList>("sabotage"); // SQL run once the window shows E1
        QTest::addColumn<QString>("button");
        QTest::addColumn<DbError>("failure");
        QTest::addColumn<bool>("stillEditing");
        // These rows differ in where the click fails. Only the addition ends in editing: the
        // window has already switched over when the department list cannot be read. The other
        // three stay in browsing.
        const QStringList dropEmployees{QStringLiteral("DROP TABLE 员工档案")};
        QTest::newRow("move after the table is gone")
            << dropEmployees << "CmdMove" << TableGone(QStringLiteral("员工档案")) << false;
        QTest::newRow("delete refused by the engine")
            << RefuseDeletes(QStringLiteral("不许删除")) << "CmdDel"
            << DbError(DbError::ValueRefused, QStringLiteral("不许删除")) << false;
        QTest::newRow("refresh of a table that is gone")
            << dropEmployees << "CmdRefresh" << TableGone(QStringLiteral("员工档案")) << false;
        QTest::newRow("add without the department list")
            << QStringList{QStringLiteral("DROP TABLE 部门管理")} << "CmdAdd"
            << DbError(1, QStringLiteral("no such table: 部门管理")) << true;
    }
    void engineFailuresReported()
    {
        QFETCH(QStringList, sabotage);
        QFETCH(QString, button);
        QFETCH(DbError, failure);
        QFETCH(bool, stillEditing);
        TestDatabase db;
        AddEmployees(db, 3);
        MessageScript script;
        Open();
        // Run after opening, so that the window loads normally and the failure strikes at the
        // click. loadFailureReported covers a table missing from the start.
        for (const QString &statement : sabotage)
            db.execute(statement);
        if (button == u"CmdDel")
            script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除信息"), MessageAnswer::Yes);
        script.expect(FailureText(failure), QStringLiteral("非法操作"), MessageIcon::Error);
        // One of the buttons tested is the hidden CmdRefresh, which click() reaches and a mouse
        // click would not.
        Control<QPushButton>(button.toLatin1().constData())->click();
        VERIFY_MESSAGES(script);
        // A failure is only reported: neither the program nor the window may end because of it.
        QVERIFY(!db.programEnded());
        QVERIFY(Window());
        QCOMPARE(Editing(), stillEditing);
    }

    void loadFailureReported()
    {
        TestDatabase db;
        // Dropped before opening, so the load itself fails. After the message no window may remain
        // and the recordset must be closed, or a later opening would find it in a half-loaded
        // state.
        db.execute(QStringLiteral("DROP TABLE 员工档案"));
        MessageScript script;
        script.expect(FailureText(DbError(1, QStringLiteral("no such table: 员工档案"))), QStringLiteral("非法操作"),
                      MessageIcon::Error);
        Open();
        VERIFY_MESSAGES(script);
        QVERIFY(!Window());
        QVERIFY(!db.programEnded());
        QVERIFY(!ModMain::Rs().Record.isOpen());
    }
};

KELVANE_TEST(TestMaintenanceScreen)
#include "tst_MaintenanceScreen.moc"
