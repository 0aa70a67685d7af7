/*
 * Checks the attendance entry window against a table of its fields and against the rows it leaves
 * in the database. Fields() describes the controls and AttendanceValues() gives a matching stored
 * row; both follow the column order of the table, so one position serves the control, the expected
 * value and the stored column. A typical test creates the database, inserts rows, opens the
 * window, clicks Add or Edit, types, queues the expected message and saves. The message has to be
 * queued before the click on save, which is what raises it. Afterwards the stored rows are
 * compared with those read before.
 */
#include "ChangeLogRows.h"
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
#include "screens/DisplayText.h"
#include "shell/FailureMessage.h"

#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace TaskWindowDriver;

namespace {

const QString Window = QStringLiteral("FrmCheck");
const TaskWindowHandle Check("mnuAddCheck", "FrmCheck");
// Shown when a starred box is empty or blank; Mismatch below is for a box whose text is refused as
// a value. The tests tell the two refusals apart by these texts.
const QString Starred = QStringLiteral("带 * 不能为空,若没有请填数字 0");
const QString Mismatch = QStringLiteral("没选择编号或带 * 内容没填,若没有请输入 0 ");
const QString Saved = QStringLiteral("数据已保存");
const QString SavedTitle = QStringLiteral("保存成功");

// Decides which widget class a field must be and how the tests read or enter its value.
enum class Kind { Picker, Text, Combo, Date, Time, Memo };

struct FieldDesign {
    const char *name;
    // Index of the field's column in a stored row, as laid out by AttendanceValues().
    int position;
    const char *label;
    Kind kind;
    // With 0 the box is expected to keep the QLineEdit default of 32767.
    int limit; // text boxes only
    // The choices expected right after opening; the picker has none then, as its codes are loaded
    // by Add.
    QStringList items;
    // Page of SSTCheck that holds the control: 0 or 1, since page 2 holds the list.
    int tab;
    bool filled; // filled by the picker, never editable
};

// Numbers from 1 to last, padded to two digits: TwoDigits(12) runs from "01" to "12".
QStringList TwoDigits(int last)
{
    QStringList items;
    for (int n = 1; n <= last; ++n)
        items << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return items;
}

// Kept in column order, so an entry's index equals its position; FieldNames() returns names in
// this order as well. The names have to match the object names letter for letter, odd spellings
// included. CmbSex is listed as text because a line edit is expected there.
const QList<FieldDesign> &Fields()
{
    static const QList<FieldDesign> fields{
        {"CmbCode", 0, "员工编号：", Kind::Picker, 0, {}, 0, false},
        {"TxtName", 1, "员工姓名：", Kind::Text, 10, {}, 0, true},
        {"CmbSex", 2, "性    别：", Kind::Text, 0, {}, 0, true},
        {"TxtTiltle", 3, "职    务：", Kind::Text, 0, {}, 0, true},
        {"TxtBranch", 4, "所在部门：", Kind::Text, 0, {}, 0, true},
        {"CmbAllDate", 5, "全勤天数：", Kind::Combo, 0, TwoDigits(31), 0, false},
        {"CmbPDate", 6, "应出勤天数：", Kind::Combo, 0, TwoDigits(31), 0, false},
        {"TxtYear", 7, "年    度：", Kind::Text, 4, {}, 0, false},
        {"CmbMonth", 8, "月    份：", Kind::Combo, 0, TwoDigits(12), 0, false},
        {"DTPForDate", 9, "起始日期：", Kind::Date, 0, {}, 0, false},
        {"DTPEndDate", 10, "截止日期：", Kind::Date, 0, {}, 0, false},
        {"DTPForTime", 11, "起始时间：", Kind::Time, 0, {}, 0, false},
        {"DTPEndTime", 12, "截止时间：", Kind::Time, 0, {}, 0, false},
        {"CmbLeaveType", 13, "请假类型：", Kind::Combo, 0, {"事假", "病假", "婚假"}, 0, false},
        {"TxtShenPi", 14, "审 批 人：", Kind::Text, 10, {}, 0, false},
        {"TxtLeaveReason", 15, "请假事由：", Kind::Memo, 0, {}, 0, false},
        {"TxtOtherDay", 16, "其它假天数：", Kind::Text, 3, {}, 1, false},
        {"TxtOtherReason", 17, "其它假说明：", Kind::Memo, 0, {}, 1, false},
        {"TxtLate", 18, "迟到早退次数：", Kind::Text, 3, {}, 1, false},
        {"TxtOverTime", 19, "延时加班小时：", Kind::Text, 3, {}, 1, false},
        {"TxtHlrdayDate", 20, "休息日加班小时：", Kind::Text, 3, {}, 1, false},
        {"TxtVacetion", 21, "休假日加班小时：", Kind::Text, 3, {}, 1, false},
        {"TxtKuangon", 22, "旷工次数：", Kind::Text, 3, {}, 1, false},
        {"TxtRemark", 23, "备    注：", Kind::Memo, 0, {}, 1, false},
    };
    return fields;
}

// The boxes that must not be left blank. They all lie on page 1, which is why a refused save is
// expected to bring that page forward.
const char *const StarredBoxes[] = {"TxtOtherDay", "TxtLate", "TxtOverTime", "TxtHlrdayDate", "TxtVacetion",
                                    "TxtKuangon"};

// Shared by the data functions of two tests; the row takes the control's name, so a failure says
// which field it was.
void FieldRows()
{
    QTest::addColumn<int>("field"); // index into Fields()
    for (int i = 0; i < Fields().size(); ++i)
        QTest::newRow(Fields()[i].name) << i;
}

QWidget *Open()
{
    return OpenTask(QStringLiteral("mnuAddCheck"), Window);
}





int CurrentTab()
{
    return Check.control<QTabWidget>("SSTCheck")->currentIndex();
}

// A stored attendance row whose every text tells its code and column.
QVariantList AttendanceValues(const QString &code)
{
    // One value for each of the 24 columns, in the order that the placeholders in
    // InsertAttendance() take them.
    QVariantList row(24);
    row[0] = code;
    row[1] = QStringLiteral("存名") + code;
    row[2] = QStringLiteral("男");
    row[3] = QStringLiteral("存职") + code;
    row[4] = QStringLiteral("存部") + code;
    row[5] = QStringLiteral("22");
    row[6] = QStringLiteral("23");
    row[7] = QStringLiteral("2006");
    row[8] = QStringLiteral("05");
    row[9] = QStringLiteral("2006-05-08");
    row[10] = QStringLiteral("2006-05-09");
    row[11] = QStringLiteral("2006-05-10 08:30:00");
    // The day differs from the two date columns above, so a mix-up between date and time columns
    // would show. Tests cut the clock time out from character 11 on.
    row[12] = QStringLiteral("2006-05-10 17:45:00");
    row[13] = QStringLiteral("病假");
    row[14] = QStringLiteral("批") + code;
    row[15] = QStringLiteral("由") + code;
    row[16] = 1.0;
    row[17] = QStringLiteral("说") + code;
    row[18] = 2.0;
    // The number columns hold doubles, each different from the next, so two swapped columns would
    // not compare equal.
    row[19] = 3.0;
    row[20] = 4.0;
    row[21] = 5.0;
    row[22] = 6.0;
    row[23] = QStringLiteral("注") + code;
    return row;
}

void InsertAttendance(TestDatabase &db, const QVariantList &row)
{
    // Names no columns, so the values land in the declared order of the table.
    db.execute(QStringLiteral("INSERT INTO 考勤信息 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), row);
}

QList<QVariantList> Attendance(TestDatabase &db)
{
    return StoredRows(db, QStringLiteral("考勤信息"));
}

// The default "0" is the smallest entry that satisfies the required boxes, leaving the test free
// to spoil one of them afterwards.
void FillStarred(const QString &text = QStringLiteral("0"))
{
    for (const char *box : StarredBoxes)
        Check.type(box, text);
}

// Chooses the code of list row `row` with the arrow key, from no choice.
void ChooseRow(int row)
{
    // The first press goes from no choice to row 0, so reaching a row takes one press more than
    // its number: ChooseRow(0) presses once.
    for (int i = 0; i <= row; ++i)
        QTest::keyClick(Check.control<QComboBox>("CmbCode"), Qt::Key_Down);
}

QStringList FieldNames(bool readOnly)
{
    QStringList names;
    for (const FieldDesign &field : Fields())
        if (IsReadOnly(Check.control(field.name)) == readOnly)
            names << QLatin1String(field.name);
    return names;
}

// The same four that Fields() marks as filled, in the same order, so the list can be compared
// directly with FieldNames(true).
QStringList FilledBoxes()
{
    return {"TxtName", "CmbSex", "TxtTiltle", "TxtBranch"};
}

} // namespace

class TestFrmCheck : public QObject {
    Q_OBJECT
private slots:
    void tabGoesFromTheCodeToTheFilledBoxes()
    {
        TestDatabase db;
        QVERIFY(Open());
        QStringList order;
        QWidget *w = Check.control<QWidget>("CmbCode");
        for (int i = 0; i < 6; ++i) {
            order << w->objectName();
            // Steps at least once, then on past widgets that have no name or do not take the Tab
            // key, since the focus chain also runs through labels and the inner parts of compound
            // controls.
            do
                w = w->nextInFocusChain();
            while (w->objectName().isEmpty() || !(w->focusPolicy() & Qt::TabFocus));
        }
        QCOMPARE(order, (QStringList{"CmbCode", "TxtName", "CmbSex", "TxtTiltle", "TxtBranch", "CmbAllDate"}));
    }
    void windowAsDesigned()
    {
        TestDatabase db;
        QWidget *window = Open();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("考勤统计"));
        // Size, position and the missing close button belong to the frame around the window, which
        // is its parent widget.
        QCOMPARE(window->parentWidget()->size(), QSize(Twips(7230), Twips(6105)));
        QCOMPARE(window->parentWidget()->pos(), QPoint(ModMain::MainWindow()->width() / 5, 0));
        QVERIFY(!(window->parentWidget()->windowFlags() & Qt::WindowCloseButtonHint));
        auto *tabs = Check.control<QTabWidget>("SSTCheck");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("基本考勤"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("其它考勤"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("考勤列表"));
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(tabs->widget(0)->isAncestorOf(Check.control("LblCount")));
        QCOMPARE(Check.shown("LblCountText"), QStringLiteral("当前记录共"));
        QCOMPARE(Check.shown("LblCountUnit"), QStringLiteral("条"));
        QCOMPARE(Check.shown("LblCount"), QStringLiteral("0"));
        auto *note = Check.control<QLabel>("LblNote");
        QVERIFY(tabs->widget(0)->isAncestorOf(note));
        QCOMPARE(note->text(), QStringLiteral("▲注意：基本考勤与其它考勤两标签内容保持完整"));
        QCOMPARE(note->y(), Check.control("LblCount")->y());
        QVERIFY(tabs->widget(2)->isAncestorOf(Check.control<QTableView>("VSDataCheck")));
        QCOMPARE(Check.control<QTimer>("Tmr")->interval(), 6000);
        // isHidden() is about the button itself; it would be false for one that is merely out of
        // sight on another page.
        QVERIFY(Check.control<QPushButton>("CmdRefresh")->isHidden());
    }

    void fieldAsDesigned_data() { FieldRows(); }
    void fieldAsDesigned()
    {
        QFETCH(int, field);
        const FieldDesign &design = Fields()[field];
        TestDatabase db;
        QWidget *window = Open();
        QWidget *control = Check.control(design.name);
        QVERIFY(control);
        QVERIFY(LabelOf(window, control));
        QCOMPARE(LabelOf(window, control)->text(), QString::fromUtf8(design.label));
        QVERIFY(Check.control<QTabWidget>("SSTCheck")->widget(design.tab)->isAncestorOf(control));
        switch (design.kind) {
        case Kind::Text:
            QVERIFY(qobject_cast<QLineEdit *>(control));
            QCOMPARE(qobject_cast<QLineEdit *>(control)->maxLength(), design.limit ? design.limit : 32767);
            break;
        case Kind::Picker:
        case Kind::Combo: {
            auto *combo = qobject_cast<QComboBox *>(control);
            QVERIFY(combo);
            QVERIFY(combo->isEditable()); // typed text is taken
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            // Compares the texts in order. For the picker both sides are empty at this point.
            QCOMPARE(items, design.items);
            QCOMPARE(combo->currentText(), QString());
            break;
        }
        case Kind::Date:
            QVERIFY(qobject_cast<QDateEdit *>(control));
            QVERIFY(qobject_cast<QDateEdit *>(control)->calendarPopup());
            break;
        case Kind::Time:
            QVERIFY(qobject_cast<QDateTimeEdit *>(control));
            // QDateEdit derives from QDateTimeEdit, so the cast above would accept a date box too;
            // this line rules it out.
            QVERIFY(!qobject_cast<QDateEdit *>(control));
            QCOMPARE(qobject_cast<QDateTimeEdit *>(control)->displayedSections(),
                     QDateTimeEdit::HourSection | QDateTimeEdit::MinuteSection | QDateTimeEdit::SecondSection);
            break;
        case Kind::Memo:
            QVERIFY(qobject_cast<QPlainTextEdit *>(control));
            QCOMPARE(qobject_cast<QPlainTextEdit *>(control)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            break;
        }
        // Compares the characters with qstrcmp, because equal names in two tables need not share
        // an address.
        const bool starred = std::find_if(std::begin(StarredBoxes), std::end(StarredBoxes), [&](const char *box) {
                                 return qstrcmp(box, design.name) == 0;
                             }) != std::end(StarredBoxes);
        // A star is a control of its own, named after its box with "Star" added: TxtLateStar must
        // exist and TxtYearStar must not.
        QCOMPARE(bool(Check.control(QByteArray(design.name) + "Star")), starred);
        if (starred)
            QCOMPARE(Check.shown(QByteArray(design.name) + "Star"), QStringLiteral("*"));
    }

    void showsItsColumn_data() { FieldRows(); }
    void showsItsColumn()
    {
        QFETCH(int, field);
        const FieldDesign &design = Fields()[field];
        TestDatabase db;
        const QVariantList row = AttendanceValues(QStringLiteral("E1"));
        InsertAttendance(db, row);
        Open();
        // Doubles come out without a decimal part, so 1.0 is expected in the box as "1".
        QString expected = row[design.position].toString();
        if (design.kind == Kind::Date)
            expected = expected.left(10);
        // The box shows only the clock time: dropping the first 11 characters, the day and the
        // blank, leaves "08:30:00".
        if (design.kind == Kind::Time)
            expected = expected.mid(11);
        QCOMPARE(Check.shown(design.name), expected);
        QCOMPARE(Check.shown("LblCount"), QStringLiteral("1"));
    }

    void storesEveryFieldInItsColumn()
    {
        TestDatabase db;
        InsertEmployee(db, QStringLiteral("E1"));
        MessageScript script;
        Open();
        Check.click("CmdAdd");
        ChooseRow(0);
        // Starts from the sample row and then replaces what the window does not take from typing:
        // the four values copied from the employee, and the day in the two time columns.
        QVariantList expected = AttendanceValues(QStringLiteral("E1"));
        const QVariantList employee = EmployeeValues(QStringLiteral("E1"));
        expected[1] = employee[1];
        expected[2] = employee[2];
        // Position and department sit at 18 and 16 in the employee row but at 3 and 4 in the
        // attendance row.
        expected[3] = employee[18];
        expected[4] = employee[16];
        // An added row gets the current day of the test clock in front of the time, not the day in
        // the sample.
        expected[11] = ClockDate.toString(Qt::ISODate) + QStringLiteral(" 08:30:00");
        expected[12] = ClockDate.toString(Qt::ISODate) + QStringLiteral(" 17:45:00");
        for (const FieldDesign &field : Fields()) {
            QWidget *control = Check.control(field.name);
            // The picker was set by ChooseRow() and the filled boxes follow from it, so neither is
            // typed into.
            if (field.filled || field.kind == Kind::Picker)
                continue;
            if (field.kind == Kind::Date)
                qobject_cast<QDateEdit *>(control)->setDate(QDate::fromString(expected[field.position].toString(), Qt::ISODate));
            else if (field.kind == Kind::Time)
                qobject_cast<QDateTimeEdit *>(control)->setTime(
                    QTime::fromString(expected[field.position].toString().mid(11), QStringLiteral("HH:mm:ss")));
            else
                Check.type(field.name, DisplayText(expected[field.position]));
        }
        script.expect(Saved, SavedTitle);
        Check.click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(Attendance(db), QList<QVariantList>{expected});
        QVERIFY(!EditingIn(Window));
        // A finished save puts the window back to browsing: no field is open for entry and the
        // first page is in front.
        QCOMPARE(FieldNames(false), QStringList());
        QCOMPARE(CurrentTab(), 0);
    }

    void fieldsLockedWhileBrowsingAndUnlockedForEntry()
    {
        TestDatabase db;
        InsertAttendance(db, AttendanceValues(QStringLiteral("E1")));
        Open();
        QCOMPARE(FieldNames(false), QStringList());
        Check.click("CmdEdit");
        // Editing opens everything except the boxes that the picker fills.
        QCOMPARE(FieldNames(true), FilledBoxes());
        QCOMPARE(Check.control<QComboBox>("CmbCode")->count(), 0); // no list before the first Add
        QCOMPARE(Check.shown("CmbCode"), QStringLiteral("E1"));
    }

    void starredBoxRequired_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("entry");
        for (const char *box : StarredBoxes) {
            // Six boxes with two entries each make twelve runs; blanks have to count as empty.
            QTest::newRow(QByteArray(box) + " empty") << box << "";
            QTest::newRow(QByteArray(box) + " blanks only") << box << "   ";
        }
    }
    void starredBoxRequired()
    {
        QFETCH(QString, box);
        QFETCH(QString, entry);
        TestDatabase db;
        InsertAttendance(db, AttendanceValues(QStringLiteral("E1")));
        const QList<QVariantList> before = Attendance(db);
        MessageScript script;
        Open();
        Check.click("CmdAdd");
        // Fills the whole set first, so the one box spoiled next is the sole reason for the
        // refusal.
        FillStarred();
        Check.type(box.toLatin1().constData(), entry);
        // Goes to the first page on purpose, so that finding page 1 in front afterwards can be put
        // down to the refused save.
        Check.control<QTabWidget>("SSTCheck")->setCurrentIndex(0);
        script.expect(Starred, QStringLiteral("验证失败"));
        Check.click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(CurrentTab(), 1);
        QVERIFY(EditingIn(Window));
        QCOMPARE(Attendance(db), before);
    }

    // Neither a code nor a year is entered here, and the save is still expected to succeed: the
    // starred boxes are the ones that matter.
    void zeroInEveryStarredBoxPasses()
    {
        TestDatabase db;
        MessageScript script;
        Open();
        Check.click("CmdAdd");
        FillStarred(QStringLiteral("0"));
        script.expect(Saved, SavedTitle);
        Check.click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 考勤信息 WHERE 其它假天数 = 0 AND 旷工次数 = 0")),
                 QVariant(1));
    }

    void letterInStarredBoxCorrected_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("addition");
        QTest::newRow("letter, addition") << "TxtOtherDay" << "a" << true;
        QTest::newRow("digits and a letter, addition") << "TxtKuangon" << "1x" << true;
        QTest::newRow("comma, addition") << "TxtLate" << "1,5" << true;
        QTest::newRow("letter, change") << "TxtVacetion" << "b" << false;
    }
    void letterInStarredBoxCorrected()
    {
        QFETCH(QString, box);
        QFETCH(QString, entry);
        QFETCH(bool, addition);
        TestDatabase db;
        InsertAttendance(db, AttendanceValues(QStringLiteral("E1")));
        InsertAttendance(db, AttendanceValues(QStringLiteral("E2")));
        const QList<QVariantList> before = Attendance(db);
        MessageScript script;
        Open();
        Check.click(addition ? "CmdAdd" : "CmdEdit");
        if (addition)
            FillStarred();
        // A second change, made along with the bad entry, shows later that the first refusal did
        // not lose what was typed elsewhere.
        Check.type("TxtYear", QStringLiteral("2007"));
        Check.type(box.toLatin1().constData(), entry);
        script.expect(Mismatch, QStringLiteral("输入错误"), MessageIcon::Information);
        Check.click("CmdSave");
        VERIFY_MESSAGES(script);
        // After a refused value the recordset has no pending row, although the window stays in
        // entry mode. The next save therefore has to begin the addition or change anew from the
        // boxes.
        QCOMPARE(ModMain::Rs().Check.editMode(), Recordset::EditMode::None);
        QVERIFY(EditingIn(Window));
        QCOMPARE(Check.shown(box.toLatin1().constData()), entry);
        QCOMPARE(Attendance(db), before);

        Check.type(box.toLatin1().constData(), QStringLiteral("7"));
        script.expect(Saved, SavedTitle);
        Check.click("CmdSave");
        VERIFY_MESSAGES(script);
        QList<QVariantList> after = Attendance(db);
        // An addition makes three rows of two, a change leaves two; a third or fourth row beyond
        // that would mean the refused attempt was stored as well.
        QCOMPARE(after.size(), addition ? 3 : 2);
        // For an addition, mid(0, 2) covers both old rows. For a change, mid(1, 2) covers E2
        // alone, since the list ends there, and leaves out E1, which was edited.
        QCOMPARE(after.mid(addition ? 0 : 1, 2), before.mid(addition ? 0 : 1, 2)); // other rows unchanged
        const QVariantList &written = addition ? after.last() : after.first();
        QCOMPARE(written[7], QVariant(QStringLiteral("2007")));
        // Finds the column by the box's name; the lookup needs a match, which holds because the
        // boxes in the data rows are listed in Fields().
        const int position = std::find_if(Fields().begin(), Fields().end(), [&](const FieldDesign &f) {
                                 return box == QLatin1String(f.name);
                             })->position;
        QCOMPARE(written[position], QVariant(7.0));
    }

    // Counterpart to the refused value above: here the recordset stays in adding mode after the
    // failure, so the next save completes the same pending row. The failure depends on the remark
    // being 'x', which lets the second attempt with 'y' go through.
    void otherFailureKeepsThePendingRow()
    {
        TestDatabase db;
        // An engine failure that is not a refused value, on one remark only.
        BreakStores(db, QStringLiteral("考勤信息"), {QStringLiteral("INSERT")}, QStringLiteral("NEW.备注 = 'x'"));
        MessageScript script;
        Open();
        Check.click("CmdAdd");
        FillStarred();
        Check.type("TxtRemark", QStringLiteral("x"));
        script.expect(FailureText(BrokenStoreError()), QStringLiteral("非法操作"), MessageIcon::Error);
        Check.click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(ModMain::Rs().Check.editMode(), Recordset::EditMode::Adding);
        QVERIFY(EditingIn(Window));
        QCOMPARE(Attendance(db).size(), 0);

        Check.type("TxtRemark", QStringLiteral("y"));
        script.expect(Saved, SavedTitle);
        Check.click("CmdSave");
        VERIFY_MESSAGES(script);
        // One row with the second remark shows that the failed attempt left nothing behind.
        QCOMPARE(db.rows(QStringLiteral("SELECT 备注 FROM 考勤信息")), QList<QVariantList>{{QStringLiteral("y")}});
    }

    void yearStoredAsTyped_data()
    {
        QTest::addColumn<QString>("year");
        QTest::newRow("digits") << "2006";
        QTest::newRow("letters") << "abcd";
        // The blanks must come back too, as the year is kept as text and not trimmed.
        QTest::newRow("blanks around") << " 06 ";
        QTest::newRow("empty") << "";
    }
    void yearStoredAsTyped()
    {
        QFETCH(QString, year);
        TestDatabase db;
        MessageScript script;
        Open();
        Check.click("CmdAdd");
        FillStarred();
        Check.type("TxtYear", year);
        script.expect(Saved, SavedTitle);
        Check.click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 年度 FROM 考勤信息")), QVariant(year));
    }

    // Every field and both times of day written back as they were: nothing
    // changed, nothing logged.
    void untouchedSaveLeavesNoLogRow()
    {
        TestDatabase db;
        InsertAttendance(db, AttendanceValues(QStringLiteral("E1")));
        const QList<QVariantList> before = Attendance(db);
        MessageScript script;
        Open();
        Check.click("CmdEdit");
        script.expect(Saved, SavedTitle);
        Check.click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(Attendance(db), before);
        QCOMPARE(LoggedChanges(db), QStringList{});
    }

    void timeColumnsKeepTheDay_data()
    {
        QTest::addColumn<bool>("addition");
        QTest::addColumn<QString>("day");
        // The time boxes show no day, yet the columns store one. An addition takes it from the
        // clock, a change keeps the one already in the row.
        QTest::newRow("addition: the day it was added") << true << ClockDate.toString(Qt::ISODate);
        QTest::newRow("change: the day stored before") << false << "2006-05-10";
    }
    void timeColumnsKeepTheDay()
    {
        QFETCH(bool, addition);
        QFETCH(QString, day);
        TestDatabase db;
        InsertAttendance(db, AttendanceValues(QStringLiteral("E1")));
        MessageScript script;
        Open();
        Check.click(addition ? "CmdAdd" : "CmdEdit");
        if (addition) {
            FillStarred();
            auto *startPicker = Check.control<QDateTimeEdit>("DTPForTime");
            QCOMPARE(startPicker->date(), ClockDate);
            QCOMPARE(startPicker->time(), QTime(0, 0));
        }
        auto *start = Check.control<QDateTimeEdit>("DTPForTime");
        start->setFocus();
        start->setCurrentSection(QDateTimeEdit::HourSection);
        // Three steps up in the hour section turn 00:00 into 03:00 for an addition, and the stored
        // 08:30 into 11:30 for a change.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(start, Qt::Key_Up);
        Check.control<QDateTimeEdit>("DTPEndTime")->setTime(QTime(23, 59, 59));
        script.expect(Saved, SavedTitle);
        Check.click("CmdSave");
        VERIFY_MESSAGES(script);
        // The highest rowid is the row just added or, for a change, the one row in the table.
        const QList<QVariantList> rows =
            db.rows(QStringLiteral("SELECT 起始时间, 截止时间 FROM 考勤信息 ORDER BY rowid DESC LIMIT 1"));
        const QString startTime = addition ? QStringLiteral("03:00:00") : QStringLiteral("11:30:00");
        QCOMPARE(rows.first()[0], QVariant(day + u' ' + startTime));
        QCOMPARE(rows.first()[1], QVariant(day + QStringLiteral(" 23:59:59")));
    }

    // Add clears the code and the entry boxes but leaves the four filled ones showing the row
    // browsed before, until a code is chosen and overwrites them.
    void addKeepsThePreviousEmployeeInTheBoxes()
    {
        TestDatabase db;
        InsertEmployee(db, QStringLiteral("E7"));
        const QVariantList stored = AttendanceValues(QStringLiteral("E1"));
        InsertAttendance(db, stored);
        Open();
        Check.click("CmdAdd");
        QCOMPARE(Check.shown("TxtName"), stored[1].toString());
        QCOMPARE(Check.shown("CmbSex"), stored[2].toString());
        QCOMPARE(Check.shown("TxtTiltle"), stored[3].toString());
        QCOMPARE(Check.shown("TxtBranch"), stored[4].toString());
        QCOMPARE(Check.shown("CmbCode"), QString());
        QCOMPARE(Check.shown("TxtYear"), QString());
        QCOMPARE(Check.shown("TxtOtherDay"), QString());
        QCOMPARE(Check.shown("DTPForDate"), ClockDate.toString(Qt::ISODate));
        QCOMPARE(Check.shown("DTPForTime"), QStringLiteral("00:00:00"));
        // The list offers employees, not codes found in attendance rows: E7 was inserted as an
        // employee, E1 was not.
        QCOMPARE(Check.control<QComboBox>("CmbCode")->count(), 1);
        ChooseRow(0);
        QCOMPARE(Check.shown("TxtName"), QStringLiteral("名E7"));
    }

    void listEmptyUntilTheFirstTick()
    {
        TestDatabase db;
        InsertAttendance(db, AttendanceValues(QStringLiteral("E1")));
        InsertAttendance(db, AttendanceValues(QStringLiteral("E2")));
        Open();
        QAbstractItemModel *list = Check.control<QTableView>("VSDataCheck")->model();
        QCOMPARE(list->rowCount(), 0);
        Check.control<QTabWidget>("SSTCheck")->setCurrentIndex(2); // ticks refresh a list that is shown
        QCOMPARE(list->rowCount(), 0);
        // Fires the timer's signal directly, so the test need not wait out the six seconds.
        QMetaObject::invokeMethod(Check.control<QTimer>("Tmr"), "timeout");
        QCOMPARE(list->rowCount(), 2);
        QStringList headings;
        for (int column = 0; column < list->columnCount(); ++column)
            headings << list->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headings.size(), 24);
        // The headings are the table's own column names in declared order, so a renamed or moved
        // column shows up here.
        QCOMPARE(headings, DeclaredColumns(QStringLiteral("考勤信息")));
        QCOMPARE(list->index(1, 0).data().toString(), QStringLiteral("E2"));
        QCOMPARE(list->index(1, 23).data().toString(), QStringLiteral("注E2"));
    }

    void reopenedOnTheRowItWasLeftOn()
    {
        TestDatabase db;
        for (const QString &code : {QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3")})
            InsertAttendance(db, AttendanceValues(code));
        Open();
        // Moves from E1, where the window opens, to E2; after leaving and opening again the window
        // must show E2 and not start over at the first row.
        Check.click("CmdMove");
        QCOMPARE(Check.shown("CmbCode"), QStringLiteral("E2"));
        Check.click("CmdRetrun");
        Open();
        QCOMPARE(Check.shown("CmbCode"), QStringLiteral("E2"));
        QCOMPARE(Check.shown("TxtName"), QStringLiteral("存名E2"));
    }
};

KELVANE_TEST(TestFrmCheck)
#include "tst_FrmCheck.moc"
