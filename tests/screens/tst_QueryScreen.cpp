/*
 * Drives every query window through its controls against a test database and checks the grid, the
 * count, the inputs left behind and the messages. Windows() describes the windows, and most tests
 * run once per entry, with the row carrying the index into that list. A test usually fills the
 * book, opens the window, enters criteria, clicks CmdQuery and compares the grid's codes with
 * those expected. Windows differ in having a code picker or a typed code, and in a day range, a
 * year and month or no date at all; the helpers branch on this so that the tests can share their
 * cases.
 */
#include "MessageScript.h"
#include "QueryWindow.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/ServerSql.h"
#include "shell/DesignFit.h"
#include "shell/FailureMessage.h"

using namespace QueryWindow;

namespace {

// What a user enters in one window: which boxes are ticked and what the inputs hold. The setters
// return the object so that cases can be chained, as in byCode("E3").byName("张三"). The member
// order matters, because the criteria test fills the struct with a braced list. A default QDate is
// invalid and means that no day is entered.
struct Criteria {
    bool code = false;
    bool name = false;
    bool date = false;
    QString codeText;
    QString nameText;
    QDate from;
    QDate to;

    // Ticks the box and enters its input.
    Criteria &byCode(const QString &text) { return code = true, codeText = text, *this; }
    Criteria &byName(const QString &text) { return name = true, nameText = text, *this; }
    Criteria &byDays(const QDate &first, const QDate &last) { return date = true, from = first, to = last, *this; }
    // Enters the inputs, leaving every box unticked.
    Criteria &inputsOnly(const QString &codeInput, const QString &nameInput, const QDate &day)
    {
        return codeText = codeInput, nameText = nameInput, from = to = day, *this;
    }
};

// One row per window for each case the window's criteria allow.
void AddCase(const char *label, const Criteria &criteria, const QStringList &expected, bool needsTyping = false)
{
    for (int window = 0; window < Windows().size(); ++window) {
        const Design &design = Windows()[window];
        // A window without dates would ignore the days and list more rows than the case expects.
        if (criteria.date && design.dates == DateKind::None)
            continue;
        // A picker takes its code from the list and fills in the name itself, so cases such as E1
        // with the name 李四 can only be entered where the code is typed.
        if (needsTyping && design.picker)
            continue;
        // The values must follow the order of the columns added in criteria_data.
        QTest::addRow("%s: %s", design.window, label) << window << criteria.code << criteria.name << criteria.date
                                                       << criteria.codeText << criteria.nameText << criteria.from
                                                       << criteria.to << expected;
    }
}

void WindowRows()
{
    QTest::addColumn<int>("window");
    for (int window = 0; window < Windows().size(); ++window)
        QTest::newRow(Windows()[window].window) << window;
}

// Fills the table before opening the window, because a picker's list has to hold the book's codes
// by the time a test picks one.
void OpenWithBook(TestDatabase &db, int window)
{
    FillBook(db, Windows()[window]);
    QVERIFY(Open(Windows()[window]));
}

void Enter(const Criteria &criteria)
{
    // An empty text is not entered at all, so a case such as byCode({}) leaves the input as the
    // window opened it and only ticks the box.
    if (!criteria.codeText.isEmpty())
        EnterCode(criteria.codeText);
    // On a picker window the chosen code brings its own name, so a name is entered there only when
    // no code is.
    if (!criteria.nameText.isEmpty() && !(Current->picker && !criteria.codeText.isEmpty()))
        EnterName(criteria.nameText);
    // The days are entered whether or not the date box is to be ticked, which lets a case show
    // that unticked inputs have no effect.
    if (criteria.from.isValid() && Current->dates != DateKind::None)
        EnterDays(criteria.from, criteria.to);
    Tick("ChkCode", criteria.code);
    // Control gives null for a control the window lacks, and the name box is then passed over.
    if (Control<QCheckBox>("ChkName"))
        Tick("ChkName", criteria.name);
    if (Current->dateBox)
        Tick(Current->dateBox, criteria.date);
}

// The rows still carry the index into the whole of Windows(), not a count of the picker windows,
// so tests can look up the design with it directly.
void PickerWindowRows()
{
    QTest::addColumn<int>("window");
    for (int window = 0; window < Windows().size(); ++window)
        if (Windows()[window].picker)
            QTest::newRow(Windows()[window].window) << window;
}

// Keeps the list's order and its repeated codes, both of which the tests compare.
QStringList PickerItems()
{
    auto *picker = Control<QComboBox>("CmbCode");
    QStringList items;
    for (int i = 0; i < picker->count(); ++i)
        items << picker->itemText(i);
    return items;
}

struct TableOutOfReach {
    DbError failure; // what a new query of the table fails with
    QString undo;    // the SQL that brings the table back
};

// Makes the table unreachable for a new query. On a file book the table is
// renamed. On a server a grid's picture holds the table's share lock, which
// a rename waits for, so the book's schema is renamed instead: a connection
// made afterwards finds no book to look in.
TableOutOfReach PutOutOfReach(TestDatabase &db, const QString &table)
{
    if (!TestDatabase::onServer()) {
        db.execute(QStringLiteral("ALTER TABLE %1 RENAME TO 改名").arg(table));
        // The message names the original table, since that is the name the window's query still
        // asks for.
        return {DbError(1, QStringLiteral("no such table: %1").arg(table)),
                QStringLiteral("ALTER TABLE 改名 RENAME TO %1").arg(table)};
    }
    // The name has to be read before the rename: afterwards current_schema() no longer finds the
    // schema, and the undo statement could not be built.
    const QString schema = db.scalar(QStringLiteral("SELECT current_schema()")).toString();
    // arg fills both %1 marks, so a schema called book would become book_moved.
    db.execute(QStringLiteral("ALTER SCHEMA %1 RENAME TO %1_moved").arg(schema));
    return {DbError(ServerStateCode("3F000"), QStringLiteral("no schema has been selected"), ServerStateCode("3F000")),
            QStringLiteral("ALTER SCHEMA %1_moved RENAME TO %1").arg(schema)};
}

// The codes in the book's own order, which is the order an unfiltered grid is expected to show.
QStringList AllCodes()
{
    QStringList codes;
    for (const Row &row : Book())
        codes << row.code;
    return codes;
}

} // namespace

class TestQueryScreen : public QObject {
    Q_OBJECT
private slots:
    void criteria_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("code");
        QTest::addColumn<bool>("name");
        QTest::addColumn<bool>("date");
        QTest::addColumn<QString>("codeText");
        QTest::addColumn<QString>("nameText");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected");
        const QDate may1(2006, 5, 1), may31(2006, 5, 31), june1(2006, 6, 1), june10(2006, 6, 10), june30(2006, 6, 30);

        // The expectations lean on the book's rows: E1 and E3 share the name 张三, E1 and E2 fall in
        // May 2006, E3 and E4 on 10 June, and E5 has no name. Changing the book means going
        // through these cases again.
        AddCase("no box ticked lists every row", Criteria(), AllCodes());
        AddCase("no box ticked, whatever the inputs hold", Criteria().inputsOnly("E1", "张三", may1), AllCodes());
        AddCase("code alone, letter case as stored", Criteria().byCode("E1"), {"E1"});
        // E1 and e1 are two different employees, so a comparison that ignored letter case would
        // list both and fail this row and the one before it.
        AddCase("code alone, the other letter case", Criteria().byCode("e1"), {"e1"});
        AddCase("name alone", Criteria().byName("张三"), {"E1", "E3"});
        AddCase("date alone", Criteria().byDays(may1, may31), {"E1", "E2"});
        AddCase("all together", Criteria().byCode("E3").byName("张三").byDays(june1, june30), {"E3"});
        AddCase("code and name together", Criteria().byCode("E3").byName("张三"), {"E3"});
        // Each half matches a row, but no row matches both, so the criteria must be joined with
        // AND.
        AddCase("code and name of two employees", Criteria().byCode("E1").byName("李四"), {}, true);
        AddCase("code with blanks around it", Criteria().byCode("  E2 "), {"E2"}, true);
        AddCase("name with blanks around it", Criteria().byName(" 李四  "), {"E2"}, true);
        // An empty input is still compared when its box is ticked. No row has an empty code, so
        // nothing is listed, whereas the empty name in the next case finds E5.
        AddCase("ticked code with an empty input", Criteria().byCode({}), {});
        AddCase("ticked name with an empty input", Criteria().byName({}), {"E5"});
        AddCase("apostrophe in the code", Criteria().byCode("E'6"), {"E'6"});
        AddCase("quotation mark in the name", Criteria().byName("O\"B"), {"E'6"});
        AddCase("percent sign in the code", Criteria().byCode("E%7"), {"E%7"});
        // As a LIKE pattern a lone % would match every name; here it must find only the employee
        // whose name is that sign.
        AddCase("percent sign alone as the name", Criteria().byName("%"), {"E%7"});
        AddCase("code found nowhere", Criteria().byCode("NONE"), {}, true);
        AddCase("code and a month it has no row in", Criteria().byCode("E1").byDays(june1, june30), {});
        for (int window = 0; window < Windows().size(); ++window) {
            const Design &design = Windows()[window];
            // A window with year and month can only ask for a whole month, so the cases with
            // single days are left to the range windows.
            if (design.dates != DateKind::Range)
                continue;
            // Both ends of a range count: from 10 June to 10 June still lists that day's two rows.
            QTest::addRow("%s: one-day range", design.window)
                << window << false << false << true << QString() << QString() << june10 << june10
                << QStringList{"E3", "E4"};
            // The ends may come in either order: 31 May to 1 May gives the same two rows as 1 May
            // to 31 May.
            QTest::addRow("%s: From later than To lists the days between", design.window)
                << window << false << false << true << QString() << QString() << may31 << may1
                << QStringList{"E1", "E2"};
            // The earliest row in May is of the 10th, so a range ending on the 9th stays empty; an
            // end stretched by a day would show here.
            QTest::addRow("%s: range ending the day before a row", design.window)
                << window << false << false << true << QString() << QString() << may1 << QDate(2006, 5, 9)
                << QStringList{};
        }
    }
    void criteria()
    {
        QFETCH(int, window);
        QFETCH(bool, code);
        QFETCH(bool, name);
        QFETCH(bool, date);
        QFETCH(QString, codeText);
        QFETCH(QString, nameText);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        TestDatabase db;
        MessageScript script;
        OpenWithBook(db, window);
        // Braces fill the members in the order they are declared: three ticks, two texts, two
        // days.
        Enter(Criteria{code, name, date, codeText, nameText, from, to});
        Click("CmdQuery");
        QCOMPARE(GridCodes(), expected);
        QCOMPARE(Count(), QString::number(expected.size()));
        VERIFY_MESSAGES(script);
    }

    void countEmptyUntilFirstQuery_data() { WindowRows(); }
    void countEmptyUntilFirstQuery()
    {
        QFETCH(int, window);
        TestDatabase db;
        MessageScript script;
        OpenWithBook(db, window);
        // Before the first query the count is blank, not 0; a query that finds nothing does show
        // 0, as the empty-table test checks.
        QCOMPARE(Count(), QString());
        QCOMPARE(GridModel()->rowCount(), 0);
        Click("CmdQuery");
        QCOMPARE(Count(), QString::number(Book().size()));
    }

    void largeCountShownWhole_data() { WindowRows(); }
    void largeCountShownWhole()
    {
        QFETCH(int, window);
        TestDatabase db;
        MessageScript script;
        const QString table = QString::fromUtf8(Windows()[window].table);
        // The employee table's insert fills four more columns besides the code, while the other
        // tables take a row with the code alone. Both statements count from 1 to 123456 and store
        // X1 to X123456, which gives a count of six digits.
        if (table == u"员工档案")
            db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 123456) "
                                      "INSERT INTO 员工档案 (员工编号, 性别, 婚姻状况, 所在部门, 职称) "
                                      "SELECT 'X' || i, '男', '已婚', '人事部', '经理' FROM n"));
        else
            db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 123456) "
                                      "INSERT INTO \"%1\" (员工编号) SELECT 'X' || i FROM n").arg(table));
        QVERIFY(Open(Windows()[window]));
        Click("CmdQuery");

        auto *count = Control<QLabel>("LblCount");
        auto *unit = Control<QLabel>("LblCountUnit");
        const auto shownWhole = [&] {
            QCOMPARE(count->text(), QStringLiteral("123456"));
            // The label must be at least as wide as its text in its current font, or digits would
            // be cut off.
            QVERIFY(count->width() >= count->fontMetrics().horizontalAdvance(count->text()));
            // The unit's label has to start no further left than the count's right edge, so that
            // it does not cover the last digits.
            QVERIFY(unit->x() >= count->geometry().right());
        };
        shownWhole();
        // The same count again, after the window was fitted to half its size.
        FitDesignInside(Window(), Window()->size() / 2);
        // Querying again sets the count in the shrunken layout, where the label has to be wide
        // enough once more.
        Click("CmdQuery");
        shownWhole();
    }

    void everyColumnHeadedByItsName_data() { WindowRows(); }
    void everyColumnHeadedByItsName()
    {
        QFETCH(int, window);
        const Design &design = Windows()[window];
        TestDatabase db;
        MessageScript script;
        OpenWithBook(db, window);
        Tick("ChkCode");
        EnterCode(QStringLiteral("E2"));
        Click("CmdQuery");
        // The names come from the database itself, so a column that the grid leaves out, adds or
        // moves shows up as a difference.
        const QStringList names = ModMain::DBConn().columnNames(QString::fromUtf8(design.table));
        QCOMPARE(names.size(), design.columns);
        QCOMPARE(Headings(), names);
        // Filtering by E2 leaves a single row, so row 0 can be compared with the stored one value
        // by value.
        QCOMPARE(GridRow(0), StoredRow(db, design, QStringLiteral("E2")));
    }

    void gridIsReadOnly_data() { WindowRows(); }
    void gridIsReadOnly()
    {
        QFETCH(int, window);
        TestDatabase db;
        MessageScript script;
        OpenWithBook(db, window);
        Click("CmdQuery");
        auto *grid = Control<QTableView>(Current->grid);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The view's triggers only stop a user from starting an edit; the model's flags show that
        // the cells do not accept one in any case.
        QVERIFY(!(GridModel()->flags(GridModel()->index(0, 0)) & Qt::ItemIsEditable));
    }

    // The inputs are emptied after a filtered query, so pressing Query again
    // compares with empty values.
    void secondPressSearchesEmptyValues_data() { WindowRows(); }
    void secondPressSearchesEmptyValues()
    {
        QFETCH(int, window);
        TestDatabase db;
        MessageScript script;
        OpenWithBook(db, window);
        Enter(Criteria().byName(QStringLiteral("张三")));
        Click("CmdQuery");
        QCOMPARE(GridCodes(), QStringList({"E1", "E3"}));
        QCOMPARE(Control<QLineEdit>("TxtName")->text(), QString());
        // The name box is still ticked while its input is now empty, so this press looks for an
        // empty name and finds only E5.
        Click("CmdQuery");
        QCOMPARE(GridCodes(), QStringList{"E5"});
        QCOMPARE(Count(), QStringLiteral("1"));
    }

    void resetsAfterFilteredQuery_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("datesToToday");
        for (int window = 0; window < Windows().size(); ++window) {
            const Design &design = Windows()[window];
            // Only FrmQueryMove puts its days back to today after a filtered query; the other
            // range windows keep the days that were entered. The flag is read for range windows
            // alone.
            QTest::newRow(design.window) << window << (QLatin1String(design.window) == QLatin1String("FrmQueryMove"));
        }
    }
    void resetsAfterFilteredQuery()
    {
        QFETCH(int, window);
        QFETCH(bool, datesToToday);
        TestDatabase db;
        MessageScript script;
        OpenWithBook(db, window);
        const QDate from(2006, 5, 1), to(2006, 5, 31);
        Criteria criteria;
        criteria.byCode(QStringLiteral("E1"));
        if (Current->dates != DateKind::None)
            criteria.byDays(from, to);
        Enter(criteria);
        Click("CmdQuery");
        QCOMPARE(GridCodes(), QStringList{"E1"});
        const char *codeInput = Current->picker ? "CmbCode" : "TxtCode";
        QCOMPARE(FieldText(codeInput), QString());
        QCOMPARE(Control<QLineEdit>("TxtName")->text(), QString());
        // Only the inputs are reset. The ticks stay, which is why a second press compares with
        // empty values.
        QVERIFY(Control<QCheckBox>("ChkCode")->isChecked());
        switch (Current->dates) {
        case DateKind::Range:
            QVERIFY(Control<QCheckBox>(Current->dateBox)->isChecked());
            QCOMPARE(Control<QDateEdit>("DTPFromDate")->date(), datesToToday ? ClockDate : from);
            QCOMPARE(Control<QDateEdit>("DTPToDate")->date(), datesToToday ? ClockDate : to);
            break;
        case DateKind::YearMonth:
            QCOMPARE(Control<QLineEdit>("TxtYear")->text(), QString());
            // The year is emptied but the month stays at the one entered, 05 for May 2006.
            QCOMPARE(Control<QComboBox>("CmbMonth")->currentText(), QStringLiteral("05"));
            break;
        case DateKind::None:
            break;
        }
    }

    // Only the employee query keeps what was typed when no box is ticked.
    void untickedQueryResets_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("keepsInputs");
        for (int window = 0; window < Windows().size(); ++window)
            QTest::newRow(Windows()[window].window) << window << !Windows()[window].picker;
    }
    void untickedQueryResets()
    {
        QFETCH(int, window);
        QFETCH(bool, keepsInputs);
        TestDatabase db;
        MessageScript script;
        OpenWithBook(db, window);
        EnterCode(QStringLiteral("E3"));
        // 张三 is the name that belongs to E3, so it agrees with what a picker fills in for that
        // code.
        EnterName(QStringLiteral("张三"));
        Click("CmdQuery");
        QCOMPARE(GridCodes(), AllCodes());
        const char *codeInput = Current->picker ? "CmbCode" : "TxtCode";
        QCOMPARE(FieldText(codeInput), keepsInputs ? QStringLiteral("E3") : QString());
        QCOMPARE(Control<QLineEdit>("TxtName")->text(), keepsInputs ? QStringLiteral("张三") : QString());
    }

    // The grid holds the rows as they were at the query; the next query
    // shows the table as it is then.
    void gridUnchangedWhenTableChanges_data() { WindowRows(); }
    void gridUnchangedWhenTableChanges()
    {
        QFETCH(int, window);
        const Design &design = Windows()[window];
        TestDatabase db;
        MessageScript script;
        OpenWithBook(db, window);
        Click("CmdQuery");
        // Row 1 is E2, the row whose name is changed below; its old values are kept to show that
        // the open grid does not follow the table.
        const QStringList before = GridRow(1);
        const QString table = QString::fromUtf8(design.table);
        db.execute(QStringLiteral("UPDATE %1 SET 员工姓名 = '改了' WHERE 员工编号 = 'E2'").arg(table));
        db.execute(QStringLiteral("DELETE FROM %1 WHERE 员工编号 = 'E1'").arg(table));
        Insert(db, design, {QStringLiteral("E9"), QStringLiteral("新人"), QDate(2008, 1, 1)});
        QCOMPARE(GridCodes(), AllCodes());
        QCOMPARE(GridRow(1), before);
        QCOMPARE(Count(), QString::number(Book().size()));
        // Hidden and shown again, as under the lock screen: still the same rows.
        ModMain::MainWindow()->hide();
        ModMain::MainWindow()->show();
        QCOMPARE(GridCodes(), AllCodes());
        QCOMPARE(GridRow(1), before);

        Click("CmdQuery");
        // mid(1) drops E1, the first code, which was deleted; E9 was inserted last and comes at
        // the end.
        QCOMPARE(GridCodes(), AllCodes().mid(1) << QStringLiteral("E9"));
        // With E1 gone, E2 has moved up to row 0, and column 1 holds its new name.
        QCOMPARE(GridRow(0).value(1), QStringLiteral("改了"));
    }

    // Employees added since the first unticked query are listed by the next.
    void laterUntickedQueryListsNewRows_data() { WindowRows(); }
    void laterUntickedQueryListsNewRows()
    {
        QFETCH(int, window);
        const Design &design = Windows()[window];
        TestDatabase db;
        MessageScript script;
        OpenWithBook(db, window);
        Click("CmdQuery");
        Insert(db, design, {QStringLiteral("E9"), QStringLiteral("新人"), QDate(2008, 1, 1)});
        Click("CmdQuery");
        QCOMPARE(GridCodes(), AllCodes() << QStringLiteral("E9"));
    }

    void engineFailureReported_data() { WindowRows(); }
    void engineFailureReported()
    {
        QFETCH(int, window);
        const Design &design = Windows()[window];
        TestDatabase db;
        MessageScript script;
        OpenWithBook(db, window);
        // A first query that works puts rows in the grid, so the test can show that the failed one
        // leaves them there.
        Click("CmdQuery");
        EnterCode(QStringLiteral("E2"));
        Tick("ChkCode");
        const QString table = QString::fromUtf8(design.table);
        const TableOutOfReach outOfReach = PutOutOfReach(db, table);
        // The message has to be announced before the click that raises it.
        script.expect(FailureText(outOfReach.failure), QStringLiteral("非法操作"), MessageIcon::Error);
        Click("CmdQuery");
        VERIFY_MESSAGES(script);
        QVERIFY(Window());
        QCOMPARE(GridCodes(), AllCodes());
        QCOMPARE(Count(), QString::number(Book().size()));
        const char *codeInput = Current->picker ? "CmbCode" : "TxtCode";
        // A failed query does not reset the inputs, unlike one that succeeds.
        QCOMPARE(FieldText(codeInput), QStringLiteral("E2"));

        db.execute(outOfReach.undo);
        // Nothing is entered again: the code and the tick that survived the failure are enough for
        // the query to work once the table is back.
        Click("CmdQuery");
        QCOMPARE(GridCodes(), QStringList{"E2"});
    }

    void pickerWithEmptyTableAtLoad_data() { PickerWindowRows(); }
    void pickerWithEmptyTableAtLoad()
    {
        QFETCH(int, window);
        TestDatabase db;
        MessageScript script;
        // The window is opened without filling the book, so the picker's list is read from an
        // empty table.
        QVERIFY(Open(Windows()[window]));
        QCOMPARE(PickerItems(), QStringList());
        QCOMPARE(FieldText("CmbCode"), QString());
        Click("CmdQuery");
        QCOMPARE(GridModel()->rowCount(), 0);
        QCOMPARE(Count(), QStringLiteral("0"));
        VERIFY_MESSAGES(script);
    }

    // The list shows a code once per row that holds it; the name comes from
    // the first of them.
    void pickerListsCodeOncePerRow_data() { PickerWindowRows(); }
    void pickerListsCodeOncePerRow()
    {
        QFETCH(int, window);
        const Design &design = Windows()[window];
        TestDatabase db;
        MessageScript script;
        Insert(db, design, {QStringLiteral("E1"), QStringLiteral("先"), QDate(2006, 5, 1)});
        Insert(db, design, {QStringLiteral("E2"), QStringLiteral("中"), QDate(2006, 5, 2)});
        Insert(db, design, {QStringLiteral("E1"), QStringLiteral("后"), QDate(2006, 5, 3)});
        Open(design);
        QCOMPARE(PickerItems(), QStringList({"E1", "E2", "E1"}));
        auto *picker = Control<QComboBox>("CmbCode");
        picker->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt sends only when a user chooses an
        // item, so the test sends it. Index 2 is the row named 后, yet the name shown must be 先,
        // from the first row with that code.
        emit picker->activated(2);
        QCOMPARE(FieldText("TxtName"), QStringLiteral("先"));
        Tick("ChkCode");
        Click("CmdQuery");
        // The query compares the code and not the chosen row, so both rows of E1 are listed.
        QCOMPARE(GridCodes(), QStringList({"E1", "E1"}));
        QCOMPARE(Count(), QStringLiteral("2"));
    }

    // Whether kept for the run or read afresh, the list a window opens with
    // holds the rows added since the last opening.
    void pickerListUpToDateAtOpening_data() { PickerWindowRows(); }
    void pickerListUpToDateAtOpening()
    {
        QFETCH(int, window);
        const Design &design = Windows()[window];
        TestDatabase db;
        MessageScript script;
        Insert(db, design, {QStringLiteral("E1"), QStringLiteral("先"), QDate(2006, 5, 1)});
        Open(design);
        // The row is added while the window is closed, so only the second opening can bring it
        // into the list.
        CloseActive();
        Insert(db, design, {QStringLiteral("E2"), QStringLiteral("后"), QDate(2006, 5, 2)});
        Open(design);
        QCOMPARE(PickerItems(), QStringList({"E1", "E2"}));
    }

    void enterRunsTheQuery_data() { WindowRows(); }
    void enterRunsTheQuery()
    {
        QFETCH(int, window);
        TestDatabase db;
        MessageScript script;
        OpenWithBook(db, window);
        Enter(Criteria().byCode(QStringLiteral("E2")));
        QWidget *box = Control<QCheckBox>("ChkCode");
        box->setFocus();
        // Return is pressed on the check box and not on the button, so the window itself has to
        // pass it on to CmdQuery as its default button.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(GridCodes(), QStringList{"E2"}); // one query: a second would search the emptied code
        QVERIFY(Control<QPushButton>("CmdQuery")->isDefault());
    }
};

KELVANE_TEST(TestQueryScreen)
#include "tst_QueryScreen.moc"
