/*
 * Drives the employee-code picker of the program's windows with key presses and clicks, and checks
 * what the boxes beside it show and what gets stored. Tests that hold for both windows in Uses()
 * run once for each, with UseRows() or a longer table passing the index; two entry windows, where
 * the code can only be chosen, share a test of their own. The usual path is to insert employees,
 * open the window, press CmdAdd so that the list is filled, choose or type a code, and compare the
 * boxes with the inserted values. StatementLog listens on the book's connection to tell a list
 * read anew from one that was kept.
 */
#include "MessageScript.h"
#include "TaskWindowDriver.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/Engine.h"
#include "platform/Statement.h"

#include <QAbstractItemView>
#include <sqlite3.h>

using namespace TaskWindowDriver;

namespace {

// One window's use of the picker: which command opens it, which boxes the
// lookup fills from which column of 员工档案.
struct PickerUse {
    QString command;
    QString window;
    // The key is the object name of a box, the value an index from 0 into the list
    // EmployeeValues() gives: 1 is the employee's name, 16 the department.
    QMap<QString, int> boxes;
    // Borrowed from ModMain::Rs(), so not to be deleted here. It lets a test look at the recordset
    // itself besides the combo box.
    Recordset *list;
};

const QList<PickerUse> &Uses()
{
    // Built at the first call, because it takes addresses out of ModMain::Rs(). Being static, it
    // also keeps valid the references to its elements that the tests hold.
    static const QList<PickerUse> uses{
        {QStringLiteral("mnuAddCheck"),
         QStringLiteral("FrmCheck"),
         {{QStringLiteral("TxtName"), 1},
          {QStringLiteral("CmbSex"), 2},
          {QStringLiteral("TxtTiltle"), 18},
          {QStringLiteral("TxtBranch"), 16}},
         &ModMain::Rs().CheckCodeList},
        {QStringLiteral("mnuAddComment"),
         QStringLiteral("FrmWorkComment"),
         {{QStringLiteral("TxtName"), 1}, {QStringLiteral("TxtBranch"), 16}},
         &ModMain::Rs().CommentCodeList},
    };
    return uses;
}

// Data rows for a test that needs nothing but the window. The test must fetch an int named "use"
// and look it up in Uses().
void UseRows()
{
    QTest::addColumn<int>("use"); // index into Uses()
    for (int i = 0; i < Uses().size(); ++i)
        QTest::newRow(Uses()[i].window.toLatin1().constData()) << i;
}

// The statements run on the book's connection while it lives.
class StatementLog {
public:
    StatementLog()
    {
        // The callback holds `this`, so the log must stay where it was constructed for as long as
        // the trace is set.
        ModMain::DBConn().engine().setTrace([this](const QString &sql) { statements_ << sql; });
    }
    // Takes the trace off before statements_ goes; a later statement would otherwise be written
    // into a destroyed log. Tests declare the log after the TestDatabase, so it is destroyed
    // first.
    ~StatementLog() { ModMain::DBConn().engine().setTrace({}); }

    // Reads of every row of 员工档案, as reading a code list takes.
    int wholeEmployeeTableReads() const
    {
        // Goes by the text of the SQL: the table name has to stand in double quotes after FROM,
        // and a statement with a WHERE, such as a lookup of one code, does not count. A change in
        // how the program words its query would make this count 0.
        int reads = 0;
        for (const QString &sql : statements_)
            if (sql.contains(QStringLiteral("FROM \"员工档案\"")) && !sql.contains(QStringLiteral("WHERE")))
                ++reads;
        return reads;
    }
    // Forgets what ran so far, so that the next count covers only the steps that follow. The trace
    // stays on.
    void clear() { statements_.clear(); }

private:
    QStringList statements_;
};

QComboBox *Picker(const PickerUse &use)
{
    return ChildOf<QComboBox>(use.window, QStringLiteral("CmbCode"));
}

void Press(const PickerUse &use, const char *button)
{
    QTest::mouseClick(ChildOf<QPushButton>(use.window, QLatin1String(button)), Qt::LeftButton);
}

// Chooses the code of list row `row` with the arrow key, from no choice.
void ChooseRow(const PickerUse &use, int row)
{
    // Row 0 takes one key press and row 1 two, as the first press leads from no choice to row 0.
    // With a code already chosen the same presses would end further down.
    for (int i = 0; i <= row; ++i)
        QTest::keyClick(Picker(use), Qt::Key_Down);
}

// What the lookup of that employee puts into each of the window's boxes.
QMap<QString, QString> FilledBy(const PickerUse &use, const QVariantList &employee)
{
    // Gives the same shape as BoxTexts(), box name to text, so that the two can be compared
    // directly.
    QMap<QString, QString> texts;
    for (auto box = use.boxes.begin(); box != use.boxes.end(); ++box)
        texts[box.key()] = employee[box.value()].toString();
    return texts;
}

QMap<QString, QString> BoxTexts(const PickerUse &use)
{
    QMap<QString, QString> texts;
    // Reads only the boxes the lookup fills; the code itself is not among them. EntryTexts() is
    // used where other boxes matter too.
    for (const QString &box : use.boxes.keys())
        texts[box] = TextOf(ChildOf(use.window, box));
    return texts;
}

} // namespace

class TestCodePicker : public QObject {
    Q_OBJECT
private slots:
    void fillsExactlyItsBoxes_data() { UseRows(); }
    void fillsExactlyItsBoxes()
    {
        QFETCH(int, use);
        const PickerUse &picker = Uses()[use];
        TestDatabase db;
        // Two employees, so that choosing the second shows that the chosen row is looked up and
        // not simply the first.
        InsertEmployee(db, QStringLiteral("E1"));
        InsertEmployee(db, QStringLiteral("E2"));
        OpenTask(picker.command, picker.window);
        Press(picker, "CmdAdd");
        QCOMPARE(Picker(picker)->count(), 2);
        // Taken after CmdAdd, so whatever that button puts into the boxes counts as the starting
        // state.
        const QMap<QString, QString> before = EntryTexts(picker.window);

        ChooseRow(picker, 1);

        // The state before, with the code and the filled boxes replaced. Comparing all entry texts
        // of the window, not just those boxes, also catches a lookup that writes into a box it
        // should leave alone.
        QMap<QString, QString> expected = before;
        expected[QStringLiteral("CmbCode")] = QStringLiteral("E2");
        const QMap<QString, QString> filled = FilledBy(picker, EmployeeValues(QStringLiteral("E2")));
        for (auto box = filled.begin(); box != filled.end(); ++box)
            expected[box.key()] = box.value();
        QCOMPARE(EntryTexts(picker.window), expected);
    }

    void filledBoxesNeverEditable_data() { UseRows(); }
    void filledBoxesNeverEditable()
    {
        QFETCH(int, use);
        const PickerUse &picker = Uses()[use];
        TestDatabase db;
        InsertEmployee(db, QStringLiteral("E1"));
        OpenTask(picker.command, picker.window);
        Press(picker, "CmdAdd");
        // The read-only flag and the effect of real key presses are checked separately. No code
        // has been chosen, so the boxes are empty and an X that got through would show below.
        for (const QString &box : picker.boxes.keys()) {
            QVERIFY2(IsReadOnly(ChildOf(picker.window, box)), qPrintable(box));
            QTest::keyClicks(ChildOf(picker.window, box), QStringLiteral("X"));
        }
        // As many empty texts as there are boxes: for the check window, four.
        QCOMPARE(BoxTexts(picker).values(), QStringList(picker.boxes.size(), QString()));
    }

    void storedRowShowsItsOwnCopies()
    {
        // The row keeps the name and department it was entered with, although
        // the employee has been renamed since.
        TestDatabase db;
        InsertEmployee(db, QStringLiteral("E1"));
        // The code is that of the employee above, but the name and department differ from the
        // employee's. Only these two texts can tell a stored copy from a fresh lookup.
        db.execute(QStringLiteral("INSERT INTO 员工评价 (员工编号, 员工姓名, 所在部门) VALUES ('E1', '旧名', '旧部')"));
        MessageScript script;
        // The comment window, since the row above was put into its table.
        const PickerUse &picker = Uses()[1];
        OpenTask(picker.command, picker.window);
        Press(picker, "CmdAdd");
        ChooseRow(picker, 0);
        // For the new row the lookup does run and gives the present name. This makes the later 旧名
        // meaningful: the box has really changed back to the stored text.
        QCOMPARE(TextOf(ChildOf(picker.window, QStringLiteral("TxtName"))), QStringLiteral("名E1"));
        // Has to be in the script before the click that raises the message.
        script.expect(QStringLiteral("数据已保存"), QStringLiteral("保存成功"));
        Press(picker, "CmdSave"); // shows the first row again

        VERIFY_MESSAGES(script);
        // The code reads E1 for the old row as for the new one, so setting it while a row is shown
        // must not set off the lookup, or 名E1 would replace 旧名.
        QCOMPARE(TextOf(Picker(picker)), QStringLiteral("E1"));
        QCOMPARE(TextOf(ChildOf(picker.window, QStringLiteral("TxtName"))), QStringLiteral("旧名"));
        QCOMPARE(TextOf(ChildOf(picker.window, QStringLiteral("TxtBranch"))), QStringLiteral("旧部"));
    }

    // The typed text and the code of the employee it must find are equal in every row; blanks in
    // front or behind are part of a code.
    void typedCodeLookedUpUntrimmed_data()
    {
        QTest::addColumn<int>("use");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("employee");
        for (int i = 0; i < Uses().size(); ++i) {
            const QByteArray window = Uses()[i].window.toLatin1();
            QTest::newRow(window + " plain code") << i << "E1" << "E1";
            QTest::newRow(window + " code with blanks around") << i << " E1 " << " E1 ";
            QTest::newRow(window + " blank behind") << i << "E1 " << "E1 ";
        }
    }
    void typedCodeLookedUpUntrimmed()
    {
        QFETCH(int, use);
        QFETCH(QString, typed);
        QFETCH(QString, employee);
        const PickerUse &picker = Uses()[use];
        TestDatabase db;
        // Three employees whose codes differ in nothing but blanks. If the typed text were
        // trimmed, " E1 " would find the employee E1 instead of its own.
        for (const QString &code : {QStringLiteral("E1"), QStringLiteral(" E1 "), QStringLiteral("E1 ")}) {
            QVariantList row = EmployeeValues(code);
            // Index 1 is the name. The brackets make the blanks of the code visible in it: " E1 "
            // gives 名[ E1 ], "E1" gives 名[E1].
            row[1] = QStringLiteral("名[%1]").arg(code);
            InsertEmployeeRow(db, row);
        }
        OpenTask(picker.command, picker.window);
        Press(picker, "CmdAdd");
        ReplaceText(Picker(picker), typed);
        QCOMPARE(TextOf(ChildOf(picker.window, QStringLiteral("TxtName"))), QStringLiteral("名[%1]").arg(employee));
    }

    void typedCodeMatchingNoRow_data()
    {
        QTest::addColumn<int>("use");
        QTest::addColumn<QString>("typed"); // empty: the code is rubbed out
        // Whether the typed code clears the boxes. A code that finds nobody does; merely rubbing
        // the old one out leaves the boxes as they were.
        QTest::addColumn<bool>("emptied");
        for (int i = 0; i < Uses().size(); ++i) {
            const QByteArray window = Uses()[i].window.toLatin1();
            QTest::newRow(window + " unknown code") << i << "ZZ" << true;
            QTest::newRow(window + " blanks only") << i << "  " << true;
            // The only employee in this test has the code " E1" with a leading blank, so "E1" must
            // find nobody.
            QTest::newRow(window + " trimmed form of a code with blanks") << i << "E1" << true;
            QTest::newRow(window + " code rubbed out") << i << "" << false;
        }
    }
    void typedCodeMatchingNoRow()
    {
        // A code never stands beside another employee's name.
        QFETCH(int, use);
        QFETCH(QString, typed);
        QFETCH(bool, emptied);
        const PickerUse &picker = Uses()[use];
        TestDatabase db;
        InsertEmployee(db, QStringLiteral(" E1"));
        OpenTask(picker.command, picker.window);
        Press(picker, "CmdAdd");
        // Starts from filled boxes; with empty ones the test could not tell whether a failed
        // lookup clears them.
        ChooseRow(picker, 0);
        const QMap<QString, QString> filled = FilledBy(picker, EmployeeValues(QStringLiteral(" E1")));
        QCOMPARE(BoxTexts(picker), filled);

        QLineEdit *typing = Picker(picker)->lineEdit();
        // Selecting all first lets one Backspace remove the whole code. For the row "code rubbed
        // out" this is the entire action, as nothing is typed after it.
        typing->selectAll();
        QTest::keyClick(typing, Qt::Key_Backspace);
        TypeText(Picker(picker), typed);

        QCOMPARE(TextOf(Picker(picker)), typed);
        // Starts from the chosen employee's texts. For "ZZ" each of them is emptied but the boxes
        // stay in the map; for the rubbed-out code the map is compared unchanged.
        QMap<QString, QString> expected = filled;
        if (emptied)
            for (QString &text : expected)
                text.clear();
        QCOMPARE(BoxTexts(picker), expected);
        // A code without an employee must not end the entry: the window is still in editing, so
        // the operator can correct it.
        QVERIFY(EditingIn(picker.window));
    }

    void entryPickerTakesNoTyping_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        // Filled with "0" before confirming. The leave entry needs none, so its list is empty.
        QTest::addColumn<QStringList>("numbers"); // boxes that must hold a number to be stored
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("table");
        QTest::newRow("pay entry") << "mnuPlanPay" << "FrmPayManage"
                                   << QStringList{"TxtPay", "TxtTimeOver", "TxtAllowance", "TxtRent", "TxtBonus",
                                                  "TxtOther", "TxtAnnuities", "TxtSafety"}
                                   << "CmdOK" << "员工工资";
        QTest::newRow("leave entry") << "mnuAddMove" << "FrmMoveInfo" << QStringList() << "cmdOK" << "请假信息";
    }
    void entryPickerTakesNoTyping()
    {
        // The entry windows store the boxes beside the code: the code is a
        // choice from the list, so the two always belong together.
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QStringList, numbers);
        QFETCH(QString, confirm);
        QFETCH(QString, table);
        TestDatabase db;
        InsertEmployee(db, QStringLiteral("E1"));
        OpenTask(command, window);
        auto *picker = ChildOf<QComboBox>(window, QStringLiteral("CmbCode"));
        picker->setFocus();
        QTest::keyClick(picker, Qt::Key_Down);
        QCOMPARE(TextOf(picker), QStringLiteral("E1"));

        // Neither the typed characters nor the Backspace may alter the code: with E1 chosen, it
        // must still read E1 after both.
        TypeText(picker, QStringLiteral("E009"));
        QTest::keyClick(picker->lineEdit(), Qt::Key_Backspace);
        QTest::mouseClick(picker->lineEdit(), Qt::LeftButton); // opens the list to choose from
        QVERIFY(picker->view()->isVisible());
        // The list is closed without a choice, so the code checked next is the one chosen with the
        // arrow key.
        picker->hidePopup();

        QCOMPARE(TextOf(picker), QStringLiteral("E1"));
        QCOMPARE(TextOf(ChildOf(window, QStringLiteral("TxtName"))), QStringLiteral("名E1"));
        for (const QString &box : numbers)
            ReplaceText(ChildOf(window, box), QStringLiteral("0"));
        MessageScript script;
        script.expect(QStringLiteral("数据已被保存"), QStringLiteral("保存成功"));
        QTest::mouseClick(ChildOf<QPushButton>(window, confirm), Qt::LeftButton);
        VERIFY_MESSAGES(script);
        // Code and name are read as one value. In SQL a NULL on either side of || makes the whole
        // NULL, so a missing part fails the comparison just as a wrong one does.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 员工编号 || '/' || 员工姓名 FROM %1").arg(table)).toString(),
                 QStringLiteral("E1/名E1"));
    }

    void listOffersAnEmployeeAddedSince_data()
    {
        QTest::addColumn<int>("use");
        QTest::addColumn<bool>("otherDesk");
        for (int i = 0; i < Uses().size(); ++i) {
            const QByteArray window = Uses()[i].window.toLatin1();
            QTest::newRow(window + " added at this desk") << i << false;
            QTest::newRow(window + " added at another desk") << i << true;
        }
    }
    void listOffersAnEmployeeAddedSince()
    {
        QFETCH(int, use);
        QFETCH(bool, otherDesk);
        const PickerUse &picker = Uses()[use];
        TestDatabase db;
        InsertEmployee(db, QStringLiteral("E1"));
        InsertEmployee(db, QStringLiteral("E2"));
        OpenTask(picker.command, picker.window);
        Press(picker, "CmdAdd");
        // The first opening has to read the list with two employees; without it there would be no
        // kept list that could be out of date.
        QCOMPARE(Picker(picker)->count(), 2);
        CloseActiveTask();

        // A second connection to the same book stands for the other desk. It ends with this block,
        // before the window is opened again.
        if (otherDesk) {
            Connection desk;
            desk.open(db.book());
            Statement insert(desk, QStringLiteral("INSERT INTO 员工档案 (员工编号, 员工姓名, 性别, 婚姻状况, "
                                                           "所在部门, 职称) VALUES ('E3', '名E3', '男', '已婚', "
                                                           "'部E3', '职E3')"));
            insert.execute();
        } else {
            InsertEmployee(db, QStringLiteral("E3"));
        }
        // Started only after the insert, so that it counts nothing but the second opening.
        StatementLog log;
        OpenTask(picker.command, picker.window);
        Press(picker, "CmdAdd");

        // Exactly one: 0 would mean the old list was shown, 2 that the table was read more often
        // than needed.
        QCOMPARE(log.wholeEmployeeTableReads(), 1);
        QCOMPARE(Picker(picker)->count(), 3);
        QCOMPARE(Picker(picker)->itemText(2), QStringLiteral("E3"));
        ChooseRow(picker, 2);
        QCOMPARE(TextOf(ChildOf(picker.window, QStringLiteral("TxtName"))), QStringLiteral("名E3"));
        QCOMPARE(picker.list->recordCount(), 3);
    }

    void listNotReadAgainWhenNothingChanged_data() { UseRows(); }
    void listNotReadAgainWhenNothingChanged()
    {
        QFETCH(int, use);
        const PickerUse &picker = Uses()[use];
        TestDatabase db;
        InsertEmployee(db, QStringLiteral("E1"));
        InsertEmployee(db, QStringLiteral("E2"));
        StatementLog log;
        OpenTask(picker.command, picker.window);
        Press(picker, "CmdAdd");
        // Shows that the log does see the reading of the list. Otherwise the 0 expected further
        // down would prove nothing.
        QCOMPARE(log.wholeEmployeeTableReads(), 1);
        CloseActiveTask();

        log.clear();
        OpenTask(picker.command, picker.window);
        QCOMPARE(Picker(picker)->count(), 0); // no list before the first Add of this opening
        Press(picker, "CmdAdd");

        // The two codes come back without a read of the table, so the list outlives the window
        // that first asked for it.
        QCOMPARE(log.wholeEmployeeTableReads(), 0);
        QCOMPARE(Picker(picker)->count(), 2);
        QCOMPARE(Picker(picker)->itemText(1), QStringLiteral("E2"));
    }

    void popupSearchFindsTheCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        // Row 2 follows from the order in which the test inserts the codes, A1, C1, B1: the list
        // is not sorted by code. -1 stands for no match.
        QTest::newRow("first letters of a code") << "B" << 2;
        QTest::newRow("letters of no code") << "Q" << -1;
    }
    void popupSearchFindsTheCode()
    {
        // Typing while the list is open jumps to a code starting with the
        // letters; the engine's index finds it, the list is not read through.
        QFETCH(QString, typed);
        QFETCH(int, row);
        TestDatabase db;
        for (const QString &code : {QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("B1")})
            InsertEmployee(db, code);
        const PickerUse &picker = Uses()[0];
        OpenTask(picker.command, picker.window);
        Press(picker, "CmdAdd");
        // Asks the model directly, from row 0, for at most one row whose text starts with the
        // letters. MatchWrap lets the search go on from the top once it reaches the end.
        const QModelIndexList found =
            Picker(picker)->model()->match(Picker(picker)->model()->index(0, 0), Qt::DisplayRole, typed, 1,
                                           Qt::MatchStartsWith | Qt::MatchWrap);
        QCOMPARE(found.isEmpty() ? -1 : found.first().row(), row);
    }
};

KELVANE_TEST(TestCodePicker)
#include "tst_CodePicker.moc"
