/*
 * Tests the employee record window: its layout, browsing, adding, changing and saving, and how it
 * copes with refused rows, failing stores and a server that goes away. Fields() is the shared
 * description that ties each control to its column, label, type and tab, and the data-driven tests
 * and the helpers loop over it. A typical test stores employees, opens the window, unlocks the
 * fields with CmdAdd or CmdEdit, enters values, scripts the expected message, clicks CmdSave and
 * compares the stored rows. The script must know a message before the click that raises it.
 */
#include "RecordWindow.h"
#include "MessageScript.h"
#include "OwnServer.h"
#include "StagedFailures.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "platform/Recordset.h"
#include "shell/DesignFit.h"
#include "shell/FailureMessage.h"

using namespace RecordWindow;

namespace {

// Combo and Picker are both editable combo boxes. A Combo has fixed entries from the start, while
// a Picker stays empty until CmdAdd loads its list.
enum class Kind { Text, Combo, Picker, Date, Memo };

// The position is the column's index in 员工档案 and in the lists from EmployeeRow and StoredRow; the
// tab is the page index within SSTRecord.
struct FieldDesign {
    const char *name;
    int position;
    const char *label;
    Kind kind;
    int limit; // text boxes only
    QStringList items;
    int tab;
};

// Entries stand in column order, so an entry's index equals its position, from 0 for TxtCode to 26
// for comPb. A new column needs an entry here, and the tests that count 27 columns must follow.
// The list is static, so references into it stay valid.
const QList<FieldDesign> &Fields()
{
    static const QList<FieldDesign> fields{
        {"TxtCode", 0, "员工编号：", Kind::Text, 10, {}, 0},
        {"TxtName", 1, "员工姓名：", Kind::Text, 10, {}, 0},
        {"CmbSex", 2, "性    别：", Kind::Combo, 0, {"男", "女"}, 0},
        {"TxtPlace", 3, "籍    贯：", Kind::Text, 20, {}, 0},
        {"DTPBrithday", 4, "出生日期：", Kind::Date, 0, {}, 0},
        {"TxtEdu", 5, "学    历：", Kind::Text, 10, {}, 0},
        {"TxtSubject", 6, "专    业：", Kind::Text, 20, {}, 0},
        {"TxtIDCard", 7, "身份证号：", Kind::Text, 18, {}, 0},
        {"CmbMarrageState", 8, "婚姻状况：", Kind::Combo, 0, {"已婚", "未婚"}, 0},
        {"TxtPolity", 9, "政治面貌：", Kind::Text, 20, {}, 0},
        {"TxtTel", 10, "电话号码：", Kind::Text, 12, {}, 0},
        {"TxtPostCode", 11, "邮政编码：", Kind::Text, 6, {}, 0},
        {"TxtEmail", 12, "电子邮箱：", Kind::Text, 20, {}, 0},
        {"TxtAddress", 13, "家庭地址：", Kind::Text, 200, {}, 0},
        {"DTPInCompanyDate", 14, "进入公司时间：", Kind::Date, 0, {}, 0},
        {"DTPRiceDate", 15, "起薪时间：", Kind::Date, 0, {}, 0},
        {"TxtBranch", 16, "所在部门：", Kind::Picker, 0, {}, 0},
        {"DTPInBranchDate", 17, "调入部门时间：", Kind::Date, 0, {}, 0},
        {"TxtTiltle", 18, "职    称：", Kind::Picker, 0, {}, 0},
        {"DTPTitleDate", 19, "职称时间：", Kind::Date, 0, {}, 0},
        {"TxtForID", 20, "原身份：", Kind::Text, 20, {}, 1},
        {"TxtForTitle", 21, "原职务：", Kind::Text, 20, {}, 1},
        {"TxtForUnit", 22, "原来工作单位：", Kind::Text, 40, {}, 1},
        {"DTPForInToWork", 23, "参加工作时间：", Kind::Date, 0, {}, 1},
        {"TxtWork", 24, "工作经验：", Kind::Memo, 0, {}, 1},
        {"TxtBeiZhu", 25, "其它备注：", Kind::Memo, 0, {}, 1},
        {"comPb", 26, "排班信息:", Kind::Combo, 0, {"上午", "下午", "全天", "夜班"}, 1},
    };
    return fields;
}

// Passes an index rather than the struct, which would have to be registered as a metatype to serve
// as test data. Rows are named after the control, so a failure names its field.
void FieldRows()
{
    QTest::addColumn<int>("field"); // index into Fields()
    for (int i = 0; i < Fields().size(); ++i)
        QTest::newRow(Fields()[i].name) << i;
}

// Finds the label through its buddy link, not its place on the form, so a label without that link
// counts as missing and gives null.
QLabel *LabelOf(QWidget *field)
{
    for (QLabel *label : Window()->findChildren<QLabel *>())
        if (label->buddy() == field)
            return label;
    return nullptr;
}

// These classes share no base with isReadOnly, so each is tried in turn. A missing control or one
// of another class counts as writable and so turns up in ReadOnlyFields(false).
bool IsReadOnly(QWidget *field)
{
    if (auto *box = qobject_cast<QLineEdit *>(field))
        return box->isReadOnly();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        return memo->isReadOnly();
    if (auto *combo = qobject_cast<LockableComboBox *>(field))
        return combo->isReadOnly();
    if (auto *picker = qobject_cast<QDateEdit *>(field))
        return picker->isReadOnly();
    return false;
}

// Returns names instead of a yes or no, so a failed comparison lists the offending fields. An
// empty answer for false means that every field is locked.
QStringList ReadOnlyFields(bool readOnly)
{
    QStringList names;
    for (const FieldDesign &field : Fields())
        if (IsReadOnly(Control(field.name)) == readOnly)
            names << QLatin1String(field.name);
    return names;
}

// A field is either read-only or not, so the two lists together hold each name once, the read-only
// ones first.
QStringList AllFieldNames()
{
    return ReadOnlyFields(true) + ReadOnlyFields(false);
}

// Fills every field of a new row: texts that tell their column, and dates.
QVariantList EnterEveryField()
{
    QVariantList expected = EmployeeRow(QStringLiteral("E9"));
    // Department and title differ from the 人事部 and 经理 that E1 shows, so values left over from the
    // displayed row would be noticed.
    expected[16] = QStringLiteral("财务部");
    expected[18] = QStringLiteral("职员");
    for (const FieldDesign &field : Fields()) {
        QWidget *control = Control(field.name);
        // Dates are set as values parsed from the ISO text; the other kinds are filled as text.
        if (auto *picker = qobject_cast<QDateEdit *>(control))
            picker->setDate(QDate::fromString(expected[field.position].toString(), Qt::ISODate));
        else
            ReplaceText(control, expected[field.position].toString());
    }
    return expected;
}

// Gives an empty list when no row has this code, so a comparison fails instead of reading past the
// end. Callers that index into the result need the row to exist.
QVariantList StoredRow(TestDatabase &db, const QString &code)
{
    const QList<QVariantList> rows = StoredRows(db, QStringLiteral("员工档案"), QStringLiteral("WHERE 员工编号 = ?"), {code});
    return rows.isEmpty() ? QVariantList() : rows.first();
}

} // namespace

class TestFrmRecord : public QObject {
    Q_OBJECT
private slots:
    void workTabTakesTabInReadingOrder()
    {
        // Top to bottom, and left to right within a row.
        TestDatabase db;
        QVERIFY(Open());
        Click("CmdAdd");
        Control<QTabWidget>("SSTRecord")->setCurrentIndex(1);
        QWidget *main = Window()->window();
        QApplication::setActiveWindow(main);
        // Tab moves the focus only within an active window, so the test waits for activation
        // before it sets the focus.
        QVERIFY(QTest::qWaitForWindowActive(main));
        Control("TxtForID")->setFocus();
        QStringList order;
        for (int i = 0; i < 7; ++i) {
            QWidget *control = QApplication::focusWidget();
            // The focus may sit in an inner, unnamed or qt_ widget, such as the line edit of
            // comPb. Climbing to the first properly named parent gives the field itself.
            while (control && (control->objectName().isEmpty() || control->objectName().startsWith(u"qt_")))
                control = control->parentWidget();
            QVERIFY(control);
            order << control->objectName();
            // The key goes to the widget that really has the focus, not to the named parent found
            // above.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Reading order differs from column order: DTPForInToWork (23) and comPb (26) come before
        // TxtForUnit (22).
        QCOMPARE(order, (QStringList{"TxtForID", "TxtForTitle", "DTPForInToWork", "comPb", "TxtForUnit", "TxtWork",
                                     "TxtBeiZhu"}));
    }

    void windowAsDesigned()
    {
        TestDatabase db;
        QWidget *window = Open();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("员工档案"));
        QCOMPARE(window->parentWidget()->size(), QSize(Twips(7230), Twips(6105)));
        QCOMPARE(window->parentWidget()->pos(), QPoint(ModMain::MainWindow()->width() / 5, 0));
        // The frame must offer no close button.
        QVERIFY(!(window->parentWidget()->windowFlags() & Qt::WindowCloseButtonHint));
        auto *tabs = Control<QTabWidget>("SSTRecord");
        QCOMPARE(tabs->geometry(), ShownRect(tabs, QRect(Twips(120), Twips(240), Twips(7005), Twips(5175))));
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("基本信息"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("工作信息"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("信息列表"));
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(tabs->widget(0)->isAncestorOf(Control("LblCount")));
        QCOMPARE(Control<QLabel>("LblCountText")->text(), QStringLiteral("当前记录共"));
        QCOMPARE(Control<QLabel>("LblCountUnit")->text(), QStringLiteral("条"));
        QVERIFY(tabs->widget(2)->isAncestorOf(Control<QTableView>("VSDateRecord")));
    }

    void fieldAsDesigned_data() { FieldRows(); }
    void fieldAsDesigned()
    {
        QFETCH(int, field);
        const FieldDesign &design = Fields()[field];
        TestDatabase db;
        Open();
        QWidget *control = Control(design.name);
        QVERIFY(control);
        QVERIFY(LabelOf(control));
        QCOMPARE(LabelOf(control)->text(), QString::fromUtf8(design.label));
        QVERIFY(Control<QTabWidget>("SSTRecord")->widget(design.tab)->isAncestorOf(control));
        switch (design.kind) {
        case Kind::Text:
            QVERIFY(qobject_cast<QLineEdit *>(control));
            QCOMPARE(qobject_cast<QLineEdit *>(control)->maxLength(), design.limit);
            break;
        case Kind::Combo:
        // Both kinds are checked alike. For a Picker the design lists no items, so this also
        // demands that its list is still empty right after opening.
        case Kind::Picker: {
            auto *combo = qobject_cast<QComboBox *>(control);
            QVERIFY(combo);
            QVERIFY(combo->isEditable());
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            QCOMPARE(items, design.items);
            break;
        }
        case Kind::Date:
            QVERIFY(qobject_cast<QDateEdit *>(control));
            QVERIFY(qobject_cast<QDateEdit *>(control)->calendarPopup());
            break;
        case Kind::Memo:
            QVERIFY(qobject_cast<QPlainTextEdit *>(control));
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
        AddEmployees(db, 1);
        Open();
        // With a single employee stored, the window must open on E1, and each control must show
        // the value at its own position.
        QCOMPARE(Shown(design.name), EmployeeRow(QStringLiteral("E1"))[design.position].toString());
    }

    void storesEveryFieldInItsColumn()
    {
        TestDatabase db;
        AddEmployees(db, 1);
        MessageScript script;
        Open();
        Click("CmdAdd");
        const QVariantList expected = EnterEveryField();
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        // The whole row is compared, so two fields stored in each other's columns would fail here.
        QCOMPARE(StoredRow(db, QStringLiteral("E9")), expected);
    }

    void editWithoutChangeKeepsTheRow()
    {
        TestDatabase db;
        AddEmployees(db, 2);
        // Saving an untouched row must leave it as it was, so values have to survive the way into
        // the controls and back. Both rows are compared, which also catches a save that hits the
        // wrong one.
        const QList<QVariantList> before = Employees(db);
        MessageScript script;
        Open();
        Click("CmdEdit");
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(Employees(db), before);
    }

    void fieldsLockedWhileBrowsing()
    {
        TestDatabase db;
        AddEmployees(db, 1);
        MessageScript script;
        Open();
        QCOMPARE(ReadOnlyFields(false), QStringList());
        // On an unlocked box the Down key would move from 男 to 女, and the X would be appended to
        // E1. Neither may happen while browsing.
        Control<QComboBox>("CmbSex")->setFocus();
        QTest::keyClick(Control<QComboBox>("CmbSex"), Qt::Key_Down);
        QTest::keyClicks(Control<QLineEdit>("TxtCode"), QStringLiteral("X"));
        QCOMPARE(Shown("CmbSex"), QStringLiteral("男"));
        QCOMPARE(Shown("TxtCode"), QStringLiteral("E1"));

        Click("CmdAdd");
        QCOMPARE(ReadOnlyFields(true), QStringList());
        EnterRequired(QStringLiteral("E2"));
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(ReadOnlyFields(false), QStringList());
        // Guards the empty lists above: they would also be empty if Fields() had no entries, so
        // the count shows that all 27 fields were examined.
        QCOMPARE(AllFieldNames().size(), 27);
    }

    void originalStatusRequired_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks only") << "   ";
    }
    void originalStatusRequired()
    {
        QFETCH(QString, entry);
        TestDatabase db;
        AddEmployees(db, 1);
        MessageScript script;
        Open();
        Click("CmdAdd");
        EnterRequired(QStringLiteral("E2"));
        Type("TxtForID", entry);
        // The first tab is brought to the front on purpose, so that the check below proves the
        // refusal itself switches to the tab holding TxtForID.
        Control<QTabWidget>("SSTRecord")->setCurrentIndex(0);
        script.expect(QStringLiteral("原身份不能为空"), QStringLiteral("验证失败"));
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(Control<QTabWidget>("SSTRecord")->currentIndex(), 1);
        QVERIFY(Editing());
        QCOMPARE(EmployeeCount(db), 1);
    }

    // Each row spoils one entry of an otherwise acceptable addition: either a code already taken
    // or a required column left empty.
    void refusedByTheTable_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("entry");
        QTest::newRow("repeated code") << "TxtCode" << "E1";
        QTest::newRow("empty sex") << "CmbSex" << "";
        QTest::newRow("empty marital state") << "CmbMarrageState" << "";
        QTest::newRow("empty department") << "TxtBranch" << "";
        QTest::newRow("empty title") << "TxtTiltle" << "";
    }
    void refusedByTheTable()
    {
        QFETCH(QString, field);
        QFETCH(QString, entry);
        TestDatabase db;
        AddEmployees(db, 1);
        const QList<QVariantList> before = Employees(db);
        MessageScript script;
        Open();
        Click("CmdAdd");
        EnterRequired(QStringLiteral("E2"));
        // The temporary byte array lives until the end of the full statement, so the pointer stays
        // valid throughout the call but must not be kept.
        Type(field.toLatin1().constData(), entry);
        script.expect(Refused, QStringLiteral("输入错误"), MessageIcon::Information);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(Employees(db), before);
        // The recordset has dropped the pending addition while the window is still editing, so the
        // operator can correct the entry and save again.
        QCOMPARE(ModMain::Rs().Record.editMode(), Recordset::EditMode::None);
        QVERIFY(Editing());
        QCOMPARE(Shown(field.toLatin1().constData()), entry);
        // EnterRequired typed 干部, and it must survive the refusal along with the spoiled field.
        QCOMPARE(Shown("TxtForID"), QStringLiteral("干部"));
    }

    void rowWithOnlyTheRequiredFields()
    {
        TestDatabase db;
        AddEmployees(db, 0);
        MessageScript script;
        Open();
        Click("CmdAdd");
        EnterRequired(QStringLiteral("E1"));
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        // Text fields nobody filled are stored as empty strings, not as null, so that is the
        // starting value for all 27 columns.
        QVariantList expected(27, QStringLiteral(""));
        expected[0] = QStringLiteral("E1");
        expected[2] = QStringLiteral("女");
        expected[8] = QStringLiteral("未婚");
        expected[16] = QStringLiteral("财务部");
        expected[18] = QStringLiteral("职员");
        expected[20] = QStringLiteral("干部");
        // These are the positions of the six Kind::Date fields. Pickers left alone are stored with
        // ClockDate.
        for (int date : {4, 14, 15, 17, 19, 23})
            expected[date] = ClockDate.toString(Qt::ISODate);
        QCOMPARE(StoredRow(db, QStringLiteral("E1")), expected);
    }

    void columnsWithoutValue()
    {
        TestDatabase db;
        // Only five columns get a value, so the other 22 are null when the window shows the row.
        db.execute(QStringLiteral("INSERT INTO 员工档案 (员工编号, 性别, 婚姻状况, 所在部门, 职称) "
                                  "VALUES ('E1', '男', '已婚', '人事部', '经理')"));
        MessageScript script;
        Open();
        QCOMPARE(Shown("comPb"), QString());
        QCOMPARE(Shown("TxtName"), QString());
        QCOMPARE(Control<QDateEdit>("DTPBrithday")->text().trimmed(), QString()); // blank, not some date
        Click("CmdEdit");
        // The row has no 原身份, and saving is refused without one, so it has to be typed before
        // CmdSave can succeed.
        Type("TxtForID", QStringLiteral("干部"));
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        const QVariantList row = StoredRow(db, QStringLiteral("E1"));
        QCOMPARE(row[26], QVariant(QStringLiteral(""))); // the shift box's empty text
        QCOMPARE(row[1], QVariant(QStringLiteral("")));
        QVERIFY(row[4].isNull()); // a blank picker keeps "no value"
    }

    // Only CmdAdd loads the department and title lists. CmdEdit leaves them empty yet shows the
    // row's own values, and those must be saved even though no list entry matches them.
    void pickersOfferTheListsFromAdd()
    {
        TestDatabase db;
        AddEmployees(db, 2);
        MessageScript script;
        Open();
        auto *branch = Control<QComboBox>("TxtBranch");
        auto *title = Control<QComboBox>("TxtTiltle");
        Click("CmdEdit");
        QCOMPARE(branch->count(), 0);
        QCOMPARE(title->count(), 0);
        QCOMPARE(Shown("TxtBranch"), QStringLiteral("人事部"));
        QCOMPARE(Shown("TxtTiltle"), QStringLiteral("经理"));
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        // Joins both columns into one text, so a single comparison shows that neither was lost on
        // saving.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 所在部门 || 职称 FROM 员工档案 WHERE rowid = 1")),
                 QVariant(QStringLiteral("人事部经理")));

        Click("CmdAdd");
        QCOMPARE(branch->count(), 2);
        QCOMPARE(branch->itemText(1), QStringLiteral("财务部"));
        QCOMPARE(title->count(), 2);
        QCOMPARE(title->itemText(1), QStringLiteral("职员"));
        // Loading the list must not select its first entry: the new row starts without a
        // department.
        QCOMPARE(Shown("TxtBranch"), QString());
        QVERIFY(ModMain::Rs().RecordDeptList.isOpen());
        QVERIFY(ModMain::Rs().RecordTitleList.isOpen());

        // The reopened window must start with empty lists again, although an earlier one had
        // loaded them.
        CloseActive();
        Open();
        Click("CmdEdit");
        QCOMPARE(Control<QComboBox>("TxtBranch")->count(), 0);
        VERIFY_MESSAGES(script);
    }

    void listHeadedByTheColumnNames()
    {
        TestDatabase db;
        AddEmployees(db, 1);
        Open();
        // Fills the list at once instead of waiting for its timer.
        Control<QPushButton>("CmdRefresh")->click();
        QAbstractItemModel *list = Control<QTableView>("VSDateRecord")->model();
        QStringList headings;
        for (int column = 0; column < list->columnCount(); ++column)
            headings << list->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headings.size(), 27);
        QCOMPARE(headings, DeclaredColumns(QStringLiteral("员工档案")));
    }

    // Unlike the refusals in refusedByTheTable, after which editing goes on, a store that fails
    // for another reason closes the window. The program keeps running and the table stays
    // unchanged.
    void otherSaveFailureClosesTheWindow_data()
    {
        QTest::addColumn<bool>("addition");
        QTest::newRow("addition") << true;
        QTest::newRow("change") << false;
    }
    void otherSaveFailureClosesTheWindow()
    {
        QFETCH(bool, addition);
        TestDatabase db;
        AddEmployees(db, 2);
        // Only the statement that this row's save will use is broken: INSERT for an addition,
        // UPDATE for a change.
        BreakStores(db, QStringLiteral("员工档案"), {addition ? QStringLiteral("INSERT") : QStringLiteral("UPDATE")});
        const QList<QVariantList> before = Employees(db);
        MessageScript script;
        Open();
        if (addition) {
            Click("CmdAdd");
            EnterRequired(QStringLiteral("E9"));
        } else {
            Click("CmdEdit");
            Type("TxtName", QStringLiteral("改名"));
        }
        script.expect(FailureText(BrokenStoreError()), QStringLiteral("非法操作"), MessageIcon::Error);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QVERIFY(!Window());
        QVERIFY(!db.programEnded());
        // The closed window must not leave a half-finished edit in the recordset, which is reached
        // through ModMain::Rs() and outlives it.
        QCOMPARE(ModMain::Rs().Record.editMode(), Recordset::EditMode::None);
        QCOMPARE(Employees(db), before);
    }
};

KELVANE_TEST(TestFrmRecord)

// The window on a server book whose server stops or restarts while the
// operator types: the entries survive, and the save after the server is
// back stores them once.
class TestFrmRecordServerRestart : public OwnServerTest {
    Q_OBJECT
private slots:
    void saveWhileStoppedKeepsTheEntries()
    {
        TestDatabase db;
        AddEmployees(db, 1);
        MessageScript script;
        Open();
        Click("CmdAdd");
        const QVariantList expected = EnterEveryField();
        // What the fields show is recorded before the server stops and compared field by field
        // after the failed save.
        QStringList shown;
        for (const FieldDesign &field : Fields())
            shown << Shown(field.name);
        server_->stop();
        script.expectStarting(QStringLiteral("错误描述：无法连接到数据库服务器，请检查服务器地址及服务器是否已启动。"),
                              QStringLiteral("非法操作"), MessageIcon::Error);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        // A lost connection is the exception among failed saves: the window stays open and
        // editing, so the operator need not type 27 fields again.
        QVERIFY(Window());
        QVERIFY(Editing());
        QStringList still;
        for (const FieldDesign &field : Fields())
            still << Shown(field.name);
        QCOMPARE(still, shown);

        server_->start();
        script.expect(Saved, SavedTitle);
        // Nothing is typed again before this second save, so the stored row can only come from the
        // entries that were kept.
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        // E1 and a single E9 make two: the failed attempt left no row behind, and the repeat
        // stored just one.
        QCOMPARE(EmployeeCount(db), 2);
        QCOMPARE(StoredRow(db, QStringLiteral("E9")), expected);
    }

    void restartGoesUnnoticed_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("an addition") << true;
        QTest::newRow("a change") << false;
    }
    void restartGoesUnnoticed()
    {
        QFETCH(bool, adding);
        TestDatabase db;
        AddEmployees(db, 2);
        MessageScript script;
        Open();
        // The first restart falls between opening and moving, so CmdMove has to work although the
        // connection it was opened on is gone.
        server_->restart();
        Click("CmdMove");
        QCOMPARE(Shown("TxtCode"), QStringLiteral("E2"));
        Click(adding ? "CmdAdd" : "CmdEdit");
        if (adding)
            EnterRequired(QStringLiteral("E9"));
        Type("TxtTel", QStringLiteral("66668888"));
        // The second restart falls between typing and saving. The save must succeed without any
        // message but the usual one.
        server_->restart();
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        // An addition makes three of the two employees, while a change leaves two. A save repeated
        // after reconnecting must not add another row.
        QCOMPARE(EmployeeCount(db), adding ? 3 : 2);
        // CmdMove has gone on to E2, so that is the row a change must reach.
        const QString code = adding ? QStringLiteral("E9") : QStringLiteral("E2");
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 员工档案 WHERE 员工编号 = ? AND 电话号码 = '66668888'"),
                           {code})
                     .toInt(),
                 1);
        // The third restart comes while nobody is editing, and refreshing the list must not raise
        // a message either.
        server_->restart();
        Control<QPushButton>("CmdRefresh")->click(); // as the list's timer does
        VERIFY_MESSAGES(script);
    }

};

// The single .moc include below serves both test classes and has to follow their definitions.
KELVANE_TEST(TestFrmRecordServerRestart)
#include "tst_FrmRecord.moc"
