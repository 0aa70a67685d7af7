/*
 * Tests the evaluation window from its layout to its stored rows. One table, Fields(), ties each
 * control to its column, label and kind, and the data-driven tests run once per entry. The storing
 * tests follow a record from CmdAdd through typing to CmdSave, with the expected message scripted
 * before the click that causes it. The remaining tests cover refused and failed saves, reopening,
 * and the three menu commands that share one window.
 */
#include "MessageScript.h"
#include "StagedFailures.h"
#include "StoredRows.h"
#include "TaskWindowDriver.h"
#include "TaskWindowHandle.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "platform/Recordset.h"
#include "shell/FailureMessage.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTimer>

using namespace TaskWindowDriver;

namespace {

const QString Window = QStringLiteral("FrmWorkComment");
// Finds, clicks and types into the window's controls by object name, after the window has been
// opened.
const TaskWindowHandle Comment("mnuAddComment", "FrmWorkComment");
const QString Saved = QStringLiteral("数据已保存");
const QString SavedTitle = QStringLiteral("保存成功");

// Decides which widget class fieldAsDesigned expects and which property it checks. Memo also
// selects the fields that storesEveryFieldInItsColumn types into.
enum class Kind { Picker, Text, Date, Memo };

struct FieldDesign {
    const char *name;
    // Index of the field's column in a 员工评价 row, used to pick its value from EvaluationValues.
    int position;
    const char *label;
    Kind kind;
    bool filled; // filled by the picker, never editable
};

const QList<FieldDesign> &Fields()
{
    // Entries stand in column order, so an entry's index equals its position. FieldNames returns
    // names in this order too, which the expected lists in the tests rely on.
    static const QList<FieldDesign> fields{
        {"CmbCode", 0, "员工编号：", Kind::Picker, false},   {"TxtName", 1, "员工姓名：", Kind::Text, true},
        {"TxtBranch", 2, "所在部门：", Kind::Text, true},    {"DTPDate", 3, "评价日期：", Kind::Date, false},
        {"TxtWork", 4, "工作业绩：", Kind::Memo, false},     {"TxtWorkremark", 5, "业绩说明：", Kind::Memo, false},
        {"TxtMien", 6, "工作态度：", Kind::Memo, false},     {"TxtMienremark", 7, "态度说明：", Kind::Memo, false},
        {"TxtLevel", 8, "工作水平：", Kind::Memo, false},    {"TxtLevelremark", 9, "水平说明：", Kind::Memo, false},
        {"TxtBeiZhu", 10, "其它备注：", Kind::Memo, false},
    };
    return fields;
}

// Passes an index rather than the struct, so the test function looks the entry up again. The
// control's name becomes the row's tag, which shows in the output which field failed.
void FieldRows()
{
    QTest::addColumn<int>("field"); // index into Fields()
    for (int i = 0; i < Fields().size(); ++i)
        QTest::newRow(Fields()[i].name) << i;
}

QWidget *Open(const QString &command = QStringLiteral("mnuAddComment"))
{
    return OpenTask(command, Window);
}





// Eleven values in column order, different from column to column, so a value shown or stored in
// the wrong place is noticed. For E1 they begin E1, 存名E1, 存部E1, 2006-05-08 and go on with 绩E1 and
// 绩说E1.
QVariantList EvaluationValues(const QString &code)
{
    QVariantList row{code, QStringLiteral("存名") + code, QStringLiteral("存部") + code, QStringLiteral("2006-05-08")};
    for (const char *text : {"绩", "绩说", "态", "态说", "水", "水说", "备"})
        row << QString::fromUtf8(text) + code;
    return row;
}

void InsertEvaluation(TestDatabase &db, const QVariantList &row)
{
    // No column names are given, so the values must follow the table's own column order and number
    // exactly eleven.
    db.execute(QStringLiteral("INSERT INTO 员工评价 VALUES (?,?,?,?,?,?,?,?,?,?,?)"), row);
}

QList<QVariantList> Evaluations(TestDatabase &db)
{
    return StoredRows(db, QStringLiteral("员工评价"));
}

// Names of the fields whose read-only state matches the argument. An empty result for false
// therefore means that the whole form is locked.
QStringList FieldNames(bool readOnly)
{
    QStringList names;
    for (const FieldDesign &field : Fields())
        if (IsReadOnly(Comment.control(field.name)) == readOnly)
            names << QLatin1String(field.name);
    return names;
}

} // namespace

class TestFrmWorkComment : public QObject {
    Q_OBJECT
private slots:
    void windowAsDesigned()
    {
        TestDatabase db;
        QWidget *window = Open();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("员工评价"));
        // The parent is the MDI sub-window that frames the form, so size and position are those of
        // the frame, not of the form inside it.
        QCOMPARE(window->parentWidget()->size(), QSize(Twips(7230), Twips(5745)));
        QCOMPARE(window->parentWidget()->pos(), QPoint(ModMain::MainWindow()->width() / 5, Twips(200)));
        // Without a close button on the frame, the window is left through CmdRetrun.
        QVERIFY(!(window->parentWidget()->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!window->findChild<QTabWidget *>());
        QVERIFY(!window->findChild<QTimer *>());
        QVERIFY(!Comment.control("LblCount"));
        QVERIFY(!Comment.control("CmdRefresh"));
        for (const char *button : {"CmdAdd", "CmdEdit", "CmdDel", "CmdMove", "CmdRetrun"})
            QVERIFY2(!Comment.control<QPushButton>(button)->isHidden(), button);
        QVERIFY(Comment.control<QPushButton>("CmdSave")->isHidden());
    }

    void tabGoesFromTheCodeToTheFilledBoxes()
    {
        TestDatabase db;
        QVERIFY(Open());
        QStringList order;
        QWidget *w = Comment.control<QWidget>("CmbCode");
        for (int i = 0; i < 4; ++i) {
            order << w->objectName();
            // Qt's focus chain also holds widgets that Tab passes over and unnamed inner parts of
            // compound controls. Stepping until a named widget with Tab focus turns up leaves the
            // stops that matter here.
            do
                w = w->nextInFocusChain();
            while (w->objectName().isEmpty() || !(w->focusPolicy() & Qt::TabFocus));
        }
        QCOMPARE(order, (QStringList{"CmbCode", "TxtName", "TxtBranch", "DTPDate"}));
    }

    void fieldAsDesigned_data() { FieldRows(); }
    void fieldAsDesigned()
    {
        QFETCH(int, field);
        const FieldDesign &design = Fields()[field];
        TestDatabase db;
        QWidget *window = Open();
        QWidget *control = Comment.control(design.name);
        QVERIFY(control);
        QVERIFY(LabelOf(window, control));
        QCOMPARE(LabelOf(window, control)->text(), QString::fromUtf8(design.label));
        QVERIFY(Comment.control("Frame1")->isAncestorOf(control));
        switch (design.kind) {
        case Kind::Picker:
            QVERIFY(qobject_cast<QComboBox *>(control)->isEditable());
            break;
        case Kind::Text:
            // 32767 is QLineEdit's default maximum, so this value shows that no shorter limit was
            // set.
            QCOMPARE(qobject_cast<QLineEdit *>(control)->maxLength(), 32767); // no limit
            break;
        case Kind::Date:
            QVERIFY(qobject_cast<QDateEdit *>(control)->calendarPopup());
            break;
        case Kind::Memo:
            QCOMPARE(qobject_cast<QPlainTextEdit *>(control)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            break;
        }
    }

    void showsItsColumn_data() { FieldRows(); }
    void showsItsColumn()
    {
        QFETCH(int, field);
        const FieldDesign &design = Fields()[field];
        TestDatabase db;
        const QVariantList row = EvaluationValues(QStringLiteral("E1"));
        InsertEvaluation(db, row);
        Open();
        QCOMPARE(Comment.shown(design.name), row[design.position].toString());
    }

    void storesEveryFieldInItsColumn()
    {
        TestDatabase db;
        // Gives the picker an employee to offer. The name and department expected below come from
        // this row.
        InsertEmployee(db, QStringLiteral("E1"));
        MessageScript script;
        Open();
        Comment.click("CmdAdd");
        // While adding, the name and department stay locked, because they are filled from the
        // chosen employee and not typed.
        QCOMPARE(FieldNames(true), QStringList({"TxtName", "TxtBranch"}));
        // Chooses the employee with the keyboard, as the picker is empty after CmdAdd. Setting the
        // text alone would not show that a choice fills the two locked boxes.
        QTest::keyClick(Comment.control<QComboBox>("CmbCode"), Qt::Key_Down);
        QVariantList expected = EvaluationValues(QStringLiteral("E1"));
        // The stored name and department must be the employee's own, so they replace the 存名E1 and
        // 存部E1 of the sample row. Indexes 1 and 16 are their places in the employee row.
        expected[1] = EmployeeValues(QStringLiteral("E1"))[1];
        expected[2] = EmployeeValues(QStringLiteral("E1"))[16];
        Comment.control<QDateEdit>("DTPDate")->setDate(QDate(2006, 5, 8));
        for (const FieldDesign &field : Fields())
            if (field.kind == Kind::Memo)
                Comment.type(field.name, expected[field.position].toString());
        script.expect(Saved, SavedTitle);
        Comment.click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(Evaluations(db), QList<QVariantList>{expected});
        // No field is editable after a successful save, so the form has gone back to browsing.
        QCOMPARE(FieldNames(false), QStringList());
        QVERIFY(!EditingIn(Window));
    }

    void addEmptiesNameAndDepartment()
    {
        TestDatabase db;
        // A stored row is on show first, so boxes that CmdAdd failed to clear would still hold its
        // values.
        InsertEvaluation(db, EvaluationValues(QStringLiteral("E1")));
        Open();
        Comment.click("CmdAdd");
        QCOMPARE(Comment.shown("CmbCode"), QString());
        QCOMPARE(Comment.shown("TxtName"), QString());
        QCOMPARE(Comment.shown("TxtBranch"), QString());
        QCOMPARE(Comment.shown("TxtWork"), QString());
        // The date is the exception: it starts at the test clock's date instead of empty, and not
        // at the 2006-05-08 of the row shown before.
        QCOMPARE(Comment.shown("DTPDate"), ClockDate.toString(Qt::ISODate));
    }

    void blankCodeRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("empty") << "";
        // Blanks alone count as empty, although blanks around a real code are kept, as
        // codeStoredWithItsBlanks checks.
        QTest::newRow("blanks only") << "   ";
    }
    void blankCodeRefused()
    {
        QFETCH(QString, code);
        TestDatabase db;
        MessageScript script;
        Open();
        Comment.click("CmdAdd");
        Comment.type("CmbCode", code);
        Comment.type("TxtWork", QStringLiteral("好"));
        script.expect(QStringLiteral("员工编号不能为空"), QStringLiteral("验证失败"));
        Comment.click("CmdSave");
        VERIFY_MESSAGES(script);
        // Asks the window for its own focus child, which Qt remembers even when the window is not
        // the active one.
        QCOMPARE(Task(Window)->focusWidget(), Comment.control("CmbCode"));
        QVERIFY(EditingIn(Window));
        QCOMPARE(Evaluations(db).size(), 0);
        // A refusal must not cost the operator the other entries.
        QCOMPARE(Comment.shown("TxtWork"), QStringLiteral("好"));
    }

    void codeStoredWithItsBlanks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("blanks around") << " E1 ";
        QTest::newRow("blank in front") << " E1";
        // No employee is inserted in this test, so none of the codes has a match in the employee
        // table. A typed code is stored without being looked up.
        QTest::newRow("not an employee's code") << "X9";
    }
    void codeStoredWithItsBlanks()
    {
        QFETCH(QString, code);
        TestDatabase db;
        MessageScript script;
        Open();
        Comment.click("CmdAdd");
        Comment.type("CmbCode", code);
        script.expect(Saved, SavedTitle);
        Comment.click("CmdSave");
        VERIFY_MESSAGES(script);
        // Compared with the blanks included: " E1 " must come back with both of them.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 员工编号 FROM 员工评价")), QVariant(code));
    }

    void failedStoreKeepsTheEntries()
    {
        TestDatabase db;
        // An engine failure on one remark only.
        BreakStores(db, QStringLiteral("员工评价"), {QStringLiteral("INSERT")}, QStringLiteral("NEW.其它备注 = 'x'"));
        MessageScript script;
        Open();
        Comment.click("CmdAdd");
        Comment.type("CmbCode", QStringLiteral("E1"));
        Comment.type("TxtBeiZhu", QStringLiteral("x"));
        script.expect(FailureText(BrokenStoreError()), QStringLiteral("非法操作"), MessageIcon::Error);
        Comment.click("CmdSave");
        VERIFY_MESSAGES(script);
        QVERIFY(EditingIn(Window));
        QCOMPARE(Comment.shown("CmbCode"), QStringLiteral("E1"));
        // Counts the stored rows, so a failed insert that left a partial record behind would be
        // caught.
        QCOMPARE(Evaluations(db).size(), 0);

        // The staged failure depends on the remark being x. Changing it to y lets the same entry
        // succeed, and the code typed before the failure is saved without being entered again.
        Comment.type("TxtBeiZhu", QStringLiteral("y"));
        script.expect(Saved, SavedTitle);
        Comment.click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(db.rows(QStringLiteral("SELECT 其它备注 FROM 员工评价")), QList<QVariantList>{{QStringLiteral("y")}});
    }

    void everyOpeningStartsAtTheFirstRow()
    {
        TestDatabase db;
        for (const QString &code : {QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3")})
            InsertEvaluation(db, EvaluationValues(code));
        Open();
        Comment.click("CmdMove");
        Comment.click("CmdMove");
        // Two moves from the first row, E1, reach the third.
        QCOMPARE(Comment.shown("CmbCode"), QStringLiteral("E3"));
        Comment.click("CmdRetrun");
        QVERIFY(!Task(Window));
        // Added while the window is closed, so a record set kept from the first opening would
        // still count 3 rows.
        InsertEvaluation(db, EvaluationValues(QStringLiteral("E4")));
        Open();
        QCOMPARE(Comment.shown("CmbCode"), QStringLiteral("E1"));
        QCOMPARE(ModMain::Rs().Comment.recordCount(), 4); // read afresh
    }

    void threeCommandsOneWindow_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const QStringList commands{"mnuAddComment", "mnuModifyComment", "mnuDeleteComment"};
        // Pairs the three commands in both orders and with themselves, nine cases in all.
        for (const QString &first : commands)
            for (const QString &second : commands)
                QTest::newRow(qPrintable(first + u' ' + second)) << first << second;
    }
    void threeCommandsOneWindow()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        TestDatabase db;
        InsertEvaluation(db, EvaluationValues(QStringLiteral("E1")));
        QWidget *window = Open(first);
        QVERIFY(window);
        // All three commands open the window in browsing; the modify command does not start an
        // edit by itself.
        QVERIFY(!EditingIn(Window));
        Comment.click("CmdEdit");
        // The unsaved text marks this window's state: a rebuilt or reloaded window would lose it.
        Comment.type("TxtWork", QStringLiteral("改"));
        OpenTask(QStringLiteral("mnuAddRecord"), QStringLiteral("FrmRecord")); // another window in front

        // The same pointer must come back, so the second command raises the open window instead of
        // creating another.
        QCOMPARE(Open(second), window);
        // The evaluation window and the employee window; a duplicate would make it 3.
        QCOMPARE(ModMain::MainWindow()->findChildren<QMdiSubWindow *>().size(), 2);
        QCOMPARE(ModMain::MainWindow()->mdiArea()->activeSubWindow()->widget(), window);
        QVERIFY(EditingIn(Window));
        QCOMPARE(Comment.shown("TxtWork"), QStringLiteral("改"));
    }
};

KELVANE_TEST(TestFrmWorkComment)
#include "tst_FrmWorkComment.moc"
