/*
 * Tests the window that records a new pay row: choosing an employee, typing the eight items,
 * following the net pay and confirming. EnterPayOfE1 fills the form, a MessageScript holds the
 * message due next, CmdOK confirms, and PayRows is compared with ExpectedRow. A successful
 * confirmation clears the form, while one that is refused or fails keeps the entries and leaves no
 * pending row, so the next one stores a single row. The code list is opened with the window and
 * the PayManage recordset by the first confirmation; both stay open when the window closes.
 */
#include "BookWriteLock.h"
#include "MessageScript.h"
#include "PayFixtures.h"
#include "TaskWindowHandle.h"
#include "TestRegistry.h"

#include "payroll/NetPay.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/FailureMessage.h"

#include <QGroupBox>
#include <QMdiSubWindow>

using namespace PayFixtures;

namespace {

const TaskWindowHandle Pay("mnuPlanPay", "FrmPayManage");

// One field of the design. A starred field has a label named LblStar plus the field's name to its
// right, such as LblStarTxtPay.
struct FieldDesign {
    const char *name;
    const char *label;
    const char *frame;
    bool starred;
    bool editable;
};

// The starred fields are the eight of ItemBoxes. CmbCode carries no star although a confirmation
// without a code is refused as well, and TxtVPay is the one box here that is filled by
// calculation.
const QList<FieldDesign> &Fields()
{
    static const QList<FieldDesign> fields{
        {"CmbCode", "员工编号：", "Frame1", false, true},    {"TxtName", "员工姓名：", "Frame1", false, false},
        {"TxtBrach", "所在部门：", "Frame1", false, false},  {"TxtPay", "底    薪：", "Frame2", true, true},
        {"TxtTimeOver", "加 班 费：", "Frame2", true, true}, {"TxtAllowance", "补    贴：", "Frame2", true, true},
        {"TxtRent", "房    贴：", "Frame2", true, true},     {"TxtBonus", "奖    金：", "Frame2", true, true},
        {"TxtOther", "其    它：", "Frame2", true, true},    {"TxtAnnuities", "养 老 金：", "Frame3", true, true},
        {"TxtSafety", "医疗保险：", "Frame3", true, true},   {"TxtVPay", "实发工资：", "Frame4", false, false},
        {"DTPicker1", "计发时间：", "Frame4", false, true},
    };
    return fields;
}

// Fills the boxes by position, so items needs an entry for each of the eight names in ItemBoxes; a
// shorter list would be read past its end. An empty entry leaves its box empty.
void EnterItems(const QStringList &items)
{
    for (int i = 0; i < ItemBoxes.size(); ++i)
        Pay.type(ItemBoxes[i].toLatin1().constData(), items[i]);
}

// Returns the texts as they stand in the boxes, not as numbers, so entries such as 12abc can be
// compared exactly after a refusal.
QStringList ShownItems()
{
    QStringList shown;
    for (const QString &box : ItemBoxes)
        shown << Pay.shown(box.toLatin1().constData());
    return shown;
}

// The row a confirmation of E1 with these items on 2005-01-31 stores.
QVariantList ExpectedRow(const QStringList &items, double net)
{
    // Builds the thirteen columns: three texts, eight items as numbers, net pay and date. The
    // caller states the net pay, so the sum that the window works out is not repeated here.
    QVariantList row{QStringLiteral("E1"), QStringLiteral("名E1"), QStringLiteral("部E1")};
    for (const QString &item : items)
        row << item.toDouble();
    return row << net << QStringLiteral("2005-01-31");
}

// E1 has to be in the employee table before the window opens, because the code is picked from the
// list loaded then. A confirmation clears the form, so a test that stores twice calls this twice.
void EnterPayOfE1(const QStringList &items)
{
    Pay.choose("CmbCode", QStringLiteral("E1"));
    EnterItems(items);
    Pay.setDate("DTPicker1", QDate(2005, 1, 31));
}

} // namespace

class TestFrmPayManage : public QObject {
    Q_OBJECT
private slots:
    void windowAsDesigned()
    {
        TestDatabase db;
        QWidget *window = Pay.open();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("工资管理"));
        QCOMPARE(window->parentWidget()->size(), QSize(Twips(6615), Twips(5280)));
        QCOMPARE(window->parentWidget()->pos(),
                 QPoint(ModMain::MainWindow()->width() / 5, ModMain::MainWindow()->height() / 20));
        QVERIFY(window->parentWidget()->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(Pay.control<QPushButton>("CmdOK")->text(), QStringLiteral("确认(&O)"));
        QCOMPARE(Pay.control<QPushButton>("CmdRetrun")->text(), QStringLiteral("返回(&C)"));
        QVERIFY(Pay.control<QPushButton>("CmdOK")->isDefault());
        // The frames stand one below the other.
        int bottom = 0;
        // Each frame must start below the last pixel row of the one before; with 0 as the first
        // limit, Frame1 has to leave some room at the top.
        for (const char *frame : {"Frame1", "Frame2", "Frame3", "Frame4"}) {
            QVERIFY(Pay.control<QGroupBox>(frame)->y() > bottom);
            bottom = Pay.control<QGroupBox>(frame)->geometry().bottom();
        }
    }

    void fieldAsDesigned_data()
    {
        QTest::addColumn<int>("field");
        for (int i = 0; i < Fields().size(); ++i)
            QTest::newRow(Fields()[i].name) << i;
    }
    void fieldAsDesigned()
    {
        QFETCH(int, field);
        const FieldDesign &design = Fields()[field];
        TestDatabase db;
        Pay.open();
        QWidget *control = Pay.control(design.name);
        QVERIFY(control);
        QCOMPARE(Pay.labelOf(design.name)->text(), QString::fromUtf8(design.label));
        QVERIFY(Pay.control(design.frame)->isAncestorOf(control));
        // An unstarred field must have no such label, so a null pointer is an expected result here
        // and the further checks are made only when the label exists.
        auto *star = Pay.control<QLabel>(QByteArray("LblStar").append(design.name).constData());
        QCOMPARE(star != nullptr, design.starred);
        if (star) {
            QCOMPARE(star->text(), QStringLiteral("*"));
            QVERIFY(star->x() > control->geometry().right());
        }
        // The cast gives null for a field that is no line edit, such as CmbCode, and these checks
        // are then passed over. 32767 is the length limit a QLineEdit has by default.
        if (auto *box = qobject_cast<QLineEdit *>(control)) {
            QCOMPARE(!box->isReadOnly(), design.editable);
            QCOMPARE(box->maxLength(), 32767); // no limit
            QCOMPARE(box->text(), QString()); // the net-pay box too, until an item changes
        }
    }

    void tabGoesFromTheCodeThroughTheFields()
    {
        TestDatabase db;
        QWidget *window = Pay.open();
        QStringList order;
        // Walks the ring of focusable and other widgets once, back to the window, and keeps the
        // named tab stops inside it that are not Qt's own.
        for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_")
                && window->isAncestorOf(w))
                order << w->objectName();
        order.removeDuplicates();
        // Tab visits the items in the order of ItemBoxes, which is also the order of their
        // columns, so a change to that list changes the expected tab order too.
        QCOMPARE(order, (QStringList{"CmbCode", "TxtName", "TxtBrach"} + ItemBoxes
                         + QStringList{"TxtVPay", "DTPicker1", "CmdOK", "CmdRetrun"}));
    }

    void openingState()
    {
        TestDatabase db;
        AddEmployees(db, 2);
        Pay.open();
        QCOMPARE(Pay.shown("DTPicker1"), QStringLiteral("2004-12-06"));
        QCOMPARE(Pay.shown("TxtVPay"), QString());
        QCOMPARE(Pay.shown("CmbCode"), QString());
        auto *codes = Pay.control<QComboBox>("CmbCode");
        QCOMPARE(codes->count(), 2);
        // Entries count from 0, so index 1 is the second employee, E2.
        QCOMPARE(codes->itemText(1), QStringLiteral("E2"));
        QVERIFY(ModMain::Rs().PayManageCodeList.isOpen());
        QVERIFY(!ModMain::Rs().PayManage.isOpen()); // opened by the first confirmation
    }

    void pickedCodeFillsNameAndDepartment()
    {
        TestDatabase db;
        AddEmployees(db, 2);
        Pay.open();
        auto *codes = Pay.control<QComboBox>("CmbCode");
        codes->setFocus();
        // No entry is current at first, so the first press of Down reaches E1 and the second E2.
        // Picking E1 afterwards shows that name and department follow a later change as well.
        QTest::keyClick(codes, Qt::Key_Down);
        QTest::keyClick(codes, Qt::Key_Down);
        QCOMPARE(Pay.shown("CmbCode"), QStringLiteral("E2"));
        QCOMPARE(Pay.shown("TxtName"), QStringLiteral("名E2"));
        QCOMPARE(Pay.shown("TxtBrach"), QStringLiteral("部E2"));
        Pay.choose("CmbCode", QStringLiteral("E1"));
        QCOMPARE(Pay.shown("TxtName"), QStringLiteral("名E1"));
        QCOMPARE(Pay.shown("TxtBrach"), QStringLiteral("部E1"));
        QVERIFY(Pay.control<QLineEdit>("TxtName")->isReadOnly());
    }

    // The net pay is worked out at each change of the text, with the other items still empty and
    // counted as 0. The point typed after 3000 changes nothing until the 5 follows, and Backspace
    // leaves "3000.", which again reads as 3000.
    void netPayAfterEveryKeystroke()
    {
        TestDatabase db;
        Pay.open();
        auto *pay = Pay.control<QLineEdit>("TxtPay");
        pay->setFocus();
        QStringList shown;
        for (const char *key : {"3", "0", "0", "0", ".", "5"}) {
            QTest::keyClicks(pay, QLatin1String(key));
            shown << Pay.shown("TxtVPay");
        }
        QCOMPARE(shown, (QStringList{"3", "30", "300", "3000", "3000", "3000.5"}));
        QTest::keyClick(pay, Qt::Key_Backspace);
        QCOMPARE(Pay.shown("TxtVPay"), QStringLiteral("3000"));
    }

    void netPay_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("net");
        QTest::newRow("net 5200") << Items5200 << QStringLiteral("5200");
        // Deductions may exceed the earnings: 100 - 240 - 60 = -200.
        QTest::newRow("negative") << QStringList{"100", "0", "0", "0", "0", "0", "240", "60"}
                                  << QStringLiteral("-200");
        // As doubles, 0.1 + 0.2 gives 0.30000000000000004; the box has to show the sum without
        // that remainder.
        QTest::newRow("0.1 and 0.2") << QStringList{"0.1", "0.2", "0", "0", "0", "0", "0", "0"}
                                     << QStringLiteral("0.3");
        // Without the allowance of 200 the sum falls from 5200 to 5000.
        QTest::newRow("empty item as 0") << QStringList{"3000", "500", "", "800", "1000", "0", "240", "60"}
                                         << QStringLiteral("5000");
        QTest::newRow("12abc as 12") << QStringList{"12abc", "0", "0", "0", "0", "0", "0", "0"}
                                     << QStringLiteral("12");
        // A blank inside the digits is passed over, but a comma ends the number: "1 500" counts as
        // 1500 and "1,500" as 1. The second stands in the last box, a deduction, so the net pay is
        // 1500 - 1 = 1499.
        QTest::newRow("1 500 and 1,500") << QStringList{"1 500", "0", "0", "0", "0", "0", "0", "1,500"}
                                         << QStringLiteral("1499");
        // The largest double is about 1.8E308, so 1E400 has no value to add up and the box shows
        // the text of Overflow instead.
        QTest::newRow("beyond a double") << QStringList{"1E400", "0", "0", "0", "0", "0", "0", "0"} << Overflow;
    }
    void netPay()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, net);
        TestDatabase db;
        Pay.open();
        EnterItems(items);
        QCOMPARE(Pay.shown("TxtVPay"), net);
    }

    void netPayBoxTakesNoOtherText_data()
    {
        QTest::addColumn<QString>("written");
        QTest::newRow("empty text") << QString();
        QTest::newRow("another number") << QStringLiteral("9999");
        QTest::newRow("no number") << QStringLiteral("abc");
    }
    // setText works on a read-only QLineEdit too, so code could write into the box. The window
    // must put the worked-out value back, even when the text written is empty.
    void netPayBoxTakesNoOtherText()
    {
        QFETCH(QString, written);
        TestDatabase db;
        Pay.open();
        EnterItems(Items5200);
        Pay.control<QLineEdit>("TxtVPay")->setText(written);
        QCOMPARE(Pay.shown("TxtVPay"), QStringLiteral("5200"));
    }

    void confirmStoresTheRowAndClears()
    {
        TestDatabase db;
        AddEmployees(db, 1);
        MessageScript script;
        Pay.open();
        EnterPayOfE1(Items5200);
        script.expect(Saved, SavedTitle);
        Pay.click("CmdOK");
        VERIFY_MESSAGES(script);
        QCOMPARE(PayRows(db), QList<QVariantList>{ExpectedRow(Items5200, 5200)});
        for (const char *box : {"CmbCode", "TxtName", "TxtBrach"})
            QCOMPARE(Pay.shown(box), QString());
        QCOMPARE(ShownItems(), QStringList(8, QString()));
        // Clearing the items sets off the calculation, and eight empty items give 0. Before an
        // item has changed, the box is empty instead, as openingState checks.
        QCOMPARE(Pay.shown("TxtVPay"), QStringLiteral("0"));
        QCOMPARE(Pay.shown("DTPicker1"), ClockDate.toString(Qt::ISODate));
        QVERIFY(ModMain::Rs().PayManage.isOpen());
    }

    // 100 - 240 - 60.5 = -200.5. A negative net pay is no reason for a refusal, and its fraction
    // is stored as shown.
    void negativeNetPayStored()
    {
        TestDatabase db;
        AddEmployees(db, 1);
        MessageScript script;
        Pay.open();
        const QStringList items{"100", "0", "0", "0", "0", "0", "240", "60.5"};
        EnterPayOfE1(items);
        QCOMPARE(Pay.shown("TxtVPay"), QStringLiteral("-200.5"));
        script.expect(Saved, SavedTitle);
        Pay.click("CmdOK");
        VERIFY_MESSAGES(script);
        QCOMPARE(PayRows(db), QList<QVariantList>{ExpectedRow(items, -200.5)});
    }

    void enterConfirms()
    {
        TestDatabase db;
        AddEmployees(db, 1);
        MessageScript script;
        Pay.open();
        EnterPayOfE1(Items5200);
        script.expect(Saved, SavedTitle);
        // Return is pressed in an item box. It confirms because CmdOK is the dialog's default
        // button, without the focus being moved to it.
        QTest::keyClick(Pay.control("TxtSafety"), Qt::Key_Return);
        VERIFY_MESSAGES(script);
        QCOMPARE(PayRows(db).size(), 1);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("message");
        // The running net pay reads 12abc as 12, but a confirmation is stricter and wants the
        // whole text to be a number. The same holds for the empty item and for 1,500 below.
        QTest::newRow("item 12abc") << "E1" << QStringList{"12abc", "500", "200", "800", "1000", "0", "240", "60"}
                                    << NotANumber;
        QTest::newRow("empty item") << "E1" << QStringList{"3000", "500", "200", "800", "1000", "", "240", "60"}
                                    << NotANumber;
        QTest::newRow("item 1,500") << "E1" << QStringList{"3000", "500", "200", "800", "1000", "0", "1,500", "60"}
                                    << NotANumber;
        // A number too large for a double gets a message of its own, which names the item and
        // quotes the entry.
        QTest::newRow("item beyond a double")
            << "E1" << QStringList{"1E400", "500", "200", "800", "1000", "0", "240", "60"}
            << QStringLiteral("底薪“1E400”超出可计算的范围");
        // Either 1E308 fits into a double, but their sum of 2E308 is above the limit of about
        // 1.8E308. The items pass one by one and the refusal concerns the net pay.
        QTest::newRow("net pay beyond a double")
            << "E1" << QStringList{"1E308", "1E308", "200", "800", "1000", "0", "240", "60"}
            << QStringLiteral("实发工资超出可计算的范围：请检查各项金额");
        QTest::newRow("full-width digits")
            << "E1" << QStringList{"3000", "５００", "200", "800", "1000", "0", "240", "60"}
            << QStringLiteral("加班费“５００”含全角字符，读不成数字：请用半角数字输入");
        // The ordinary bad entry in the first box decides the message; the hint about full-width
        // digits in the second box is not given.
        QTest::newRow("full-width digits after an item that is no number")
            << "E1" << QStringList{"12abc", "５００", "200", "800", "1000", "0", "240", "60"} << NotANumber;
        // Written in half-width characters this would still be no number, because of the letter at
        // its end. The hint to retype it would not help, so the general message is due.
        QTest::newRow("full-width letters") << "E1"
                                            << QStringList{"3000", "５００ａ", "200", "800", "1000", "0", "240", "60"}
                                            << NotANumber;
        QTest::newRow("no code, all items numbers") << "" << Items5200 << NoCode;
        // Both the code and an item are wrong here, and the message is about the item: the items
        // are checked before the code.
        QTest::newRow("no code and an empty item")
            << "" << QStringList{"3000", "500", "200", "800", "1000", "0", "240", ""} << NotANumber;
    }
    void refused()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, items);
        QFETCH(QString, message);
        TestDatabase db;
        AddEmployees(db, 1);
        MessageScript script;
        Pay.open();
        if (!code.isEmpty())
            Pay.choose("CmbCode", code);
        EnterItems(items);
        Pay.setDate("DTPicker1", QDate(2005, 1, 31));
        // The net pay shown for a bad entry may be a partial sum or the overflow text. Its value
        // does not matter here, just that the refusal leaves it as it was.
        const QString net = Pay.shown("TxtVPay");
        script.expect(message, Refused, MessageIcon::Information);
        Pay.click("CmdOK");
        VERIFY_MESSAGES(script);
        QCOMPARE(PayRows(db), QList<QVariantList>());
        QCOMPARE(ModMain::Rs().PayManage.editMode(), Recordset::EditMode::None);
        QCOMPARE(Pay.shown("CmbCode"), code);
        QCOMPARE(ShownItems(), items);
        QCOMPARE(Pay.shown("TxtVPay"), net);
        QCOMPARE(Pay.shown("DTPicker1"), QStringLiteral("2005-01-31"));

        // Corrected, the entries are stored as one row of their own.
        Pay.choose("CmbCode", QStringLiteral("E1"));
        // The date is not set again: the 2005-01-31 kept through the refusal is the one that
        // ExpectedRow asks for.
        EnterItems(Items5200);
        script.expect(Saved, SavedTitle);
        Pay.click("CmdOK");
        VERIFY_MESSAGES(script);
        QCOMPARE(PayRows(db), QList<QVariantList>{ExpectedRow(Items5200, 5200)});
    }

    // Any other failure drops the new row too: the next confirmation does
    // not fail on its account.
    void otherFailure()
    {
        TestDatabase db;
        AddEmployees(db, 1);
        // Affects the pay table alone, so the code list still loads and E1 can be chosen; the
        // failure comes when CmdOK stores the row.
        BreakPayStores(db);
        MessageScript script;
        Pay.open();
        EnterPayOfE1(Items5200);
        script.expect(FailureText(BrokenStoreError()),
                      QStringLiteral("非法操作"), MessageIcon::Error);
        Pay.click("CmdOK");
        VERIFY_MESSAGES(script);
        QCOMPARE(PayRows(db), QList<QVariantList>());
        QCOMPARE(ModMain::Rs().PayManage.editMode(), Recordset::EditMode::None);
        QCOMPARE(ShownItems(), Items5200);
        QCOMPARE(Pay.shown("CmbCode"), QStringLiteral("E1"));

        RepairPayStores(db);
        script.expect(Saved, SavedTitle);
        // Confirms with the entries left by the failure. Exactly one row afterwards shows that the
        // abandoned one was not stored along with it.
        Pay.click("CmdOK");
        VERIFY_MESSAGES(script);
        QCOMPARE(PayRows(db), QList<QVariantList>{ExpectedRow(Items5200, 5200)});
    }

    // A busy book is told; the new row is dropped all the same, the entries
    // stay, and the next confirmation stores them once.
    void busyBookKeepsTheEntries()
    {
        TestDatabase db;
        AddEmployees(db, 1);
        MessageScript script;
        Pay.open();
        EnterPayOfE1(Items5200);
        {
            // Holds the book until the closing brace, so the click inside the block meets SQLite's
            // busy code 5. The rows are read and the retry is made after the lock has gone.
            BookWriteLock other(db.book());
            script.expect(FailureText(DbError(5, QStringLiteral("database is locked"), 5)), QStringLiteral("非法操作"),
                          MessageIcon::Error);
            Pay.click("CmdOK");
            VERIFY_MESSAGES(script);
        }
        QCOMPARE(PayRows(db), QList<QVariantList>());
        QCOMPARE(ModMain::Rs().PayManage.editMode(), Recordset::EditMode::None);
        QCOMPARE(ShownItems(), Items5200);
        script.expect(Saved, SavedTitle);
        Pay.click("CmdOK");
        VERIFY_MESSAGES(script);
        QCOMPARE(PayRows(db), QList<QVariantList>{ExpectedRow(Items5200, 5200)});
    }

    // Employee and date do not identify a pay row: a second confirmation with the same entries
    // adds an equal row and neither replaces the first nor is refused.
    void secondRecordForTheSameEmployeeAndDate()
    {
        TestDatabase db;
        AddEmployees(db, 1);
        MessageScript script;
        Pay.open();
        for (int i = 0; i < 2; ++i) {
            EnterPayOfE1(Items5200);
            script.expect(Saved, SavedTitle);
            Pay.click("CmdOK");
        }
        VERIFY_MESSAGES(script);
        QCOMPARE(PayRows(db), (QList<QVariantList>{ExpectedRow(Items5200, 5200), ExpectedRow(Items5200, 5200)}));
    }

    void recordsetsKeptForTheRun()
    {
        TestDatabase db;
        AddEmployees(db, 1);
        MessageScript script;
        Pay.open();
        EnterPayOfE1(Items5200);
        script.expect(Saved, SavedTitle);
        Pay.click("CmdOK");
        Pay.click("CmdRetrun");
        // The window is gone while both recordsets remain open, as they are kept in ModMain::Rs().
        // The next opening has to cope with finding them open.
        QVERIFY(!Pay.window());
        QVERIFY(ModMain::Rs().PayManage.isOpen());
        QVERIFY(ModMain::Rs().PayManageCodeList.isOpen());

        // The kept list takes in the employees added since.
        AddEmployee(db, QStringLiteral("E2"));
        Pay.open();
        // The date starts again at the opening value, not at the ClockDate to which the
        // confirmation had set it.
        QCOMPARE(Pay.shown("DTPicker1"), QStringLiteral("2004-12-06"));
        QCOMPARE(Pay.control<QComboBox>("CmbCode")->count(), 2);
        EnterPayOfE1(Items5200);
        script.expect(Saved, SavedTitle);
        Pay.click("CmdOK");
        VERIFY_MESSAGES(script);
        // The second row goes through the recordset that the first window had opened, and the row
        // stored then is still there.
        QCOMPARE(PayRows(db).size(), 2);
    }
};

KELVANE_TEST(TestFrmPayManage)
#include "tst_FrmPayManage.moc"
