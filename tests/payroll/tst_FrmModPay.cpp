/*
 * Tests the window that browses and changes stored pay rows. The usual path is to store three rows
 * with AddThreePayRows, open the window on the first, click CmdEdit to unlock the fields, type a
 * change and click CmdSave with the expected message queued beforehand. The result is read from
 * the boxes through ModPay, from the table through StoredRow or PayRows, and from the ModPay
 * recordset. A successful save ends editing and moves on to the next row, so the saved row is
 * looked up in the table by its rowid.
 */
#include "MessageScript.h"
#include "PayFixtures.h"
#include "TaskWindowHandle.h"
#include "TestRegistry.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/LockableComboBox.h"
#include "shell/DesignFit.h"
#include "shell/FailureMessage.h"

using namespace PayFixtures;

namespace {

const TaskWindowHandle ModPay("mnuUpdatePay", "FrmModPay");
const QString NoRecords = QStringLiteral("当前没有任何记录");

// Follows the order of ItemBoxes, so the result can be compared directly with lists such as
// Items5200. The byte array made by toLatin1 lives until the end of the statement, long enough for
// the call that uses its pointer.
QStringList ShownItems()
{
    QStringList shown;
    for (const QString &box : ItemBoxes)
        shown << ModPay.shown(box.toLatin1().constData());
    return shown;
}

// Tells the state from the buttons: CmdSave shown and CmdEdit hidden. Both are asked, so a
// half-finished switch with both shown does not count as editing. isHidden looks at the button's
// own state, not at that of the window around it.
bool Editing()
{
    return !ModPay.control<QPushButton>("CmdSave")->isHidden() && ModPay.control<QPushButton>("CmdEdit")->isHidden();
}

// E1 with net 5200 stored as 9999, E2 and E3 with items 1000 and no deductions.
void AddThreePayRows(TestDatabase &db)
{
    // The items give 3000 + 500 + 200 + 800 + 1000 + 0 - 240 - 60 = 5200. Storing 9999 beside them
    // lets a test tell whether a net pay was read from the column or worked out.
    InsertPay(db, QStringLiteral("E1"), Items5200, 9999);
    InsertPay(db, QStringLiteral("E2"), {"1000", "0", "0", "0", "0", "0", "0", "0"}, 1000);
    InsertPay(db, QStringLiteral("E3"), {"2000", "0", "0", "0", "0", "0", "0", "0"}, 2000);
}

// In a newly filled table the rowids follow the order of insertion, so 1 is the row of E1 and 2
// that of E2. Without a matching row the result is an empty list; callers that index into it rely
// on the row being there.
QVariantList StoredRow(TestDatabase &db, int rowid)
{
    return StoredRows(db, QStringLiteral("员工工资"), QStringLiteral("WHERE rowid = ?"), {rowid}).value(0);
}

} // namespace

class TestFrmModPay : public QObject {
    Q_OBJECT
private slots:
    void windowAsDesigned()
    {
        TestDatabase db;
        AddThreePayRows(db);
        QWidget *window = ModPay.open();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("修改工资信息"));
        QCOMPARE(window->parentWidget()->size(), QSize(Twips(6615), Twips(5295)));
        QCOMPARE(window->parentWidget()->pos(),
                 QPoint(ModMain::MainWindow()->width() / 5, ModMain::MainWindow()->height() / 20));
        QVERIFY(window->parentWidget()->windowFlags() & Qt::WindowCloseButtonHint);
        // This window changes and deletes existing rows, so it must not offer a button for adding
        // one.
        QVERIFY(!ModPay.control("CmdAdd"));
        // CmdMove and CmdSave have the same left edge, 3960. That works because CmdSave starts
        // hidden, which the loop checks for it alone.
        const QList<std::tuple<const char *, QString, int>> buttons{
            {"CmdEdit", QStringLiteral("编辑(&E)"), 1320}, {"CmdDel", QStringLiteral("删除(&D)"), 2640},
            {"CmdMove", QStringLiteral("移动(&M)"), 3960}, {"CmdSave", QStringLiteral("保存(&S)"), 3960},
            {"CmdRetrun", QStringLiteral("返回(&C)"), 5280}};
        for (const auto &[name, caption, left] : buttons) {
            auto *button = ModPay.control<QPushButton>(name);
            QVERIFY2(button, name);
            QCOMPARE(button->text(), caption);
            QCOMPARE(button->geometry(), ShownRect(button, QRect(Twips(left), Twips(4680), Twips(1215), Twips(375))));
            // Wrapping the name in a QByteArray compares the characters; comparing the bare
            // pointers would depend on where the literals are placed.
            QCOMPARE(button->isHidden(), QByteArray(name) == "CmdSave");
            QVERIFY(button->isEnabled());
        }
        for (const char *label : {"TxtPay", "TxtVPay", "DTPicker1"})
            QVERIFY(ModPay.labelOf(label));
        QCOMPARE(ModPay.labelOf("TxtSafety")->text(), QStringLiteral("医疗保险："));
        QCOMPARE(ModPay.control<QLabel>("LblStarTxtSafety")->text(), QStringLiteral("*"));
    }

    // Browsing locks every input. CmdEdit frees the eight items, the code and the date, while
    // name, department and net pay stay read-only in both states. CmdRetrun is disabled during
    // editing, so that way out is closed until the edit has ended.
    void lockedWhileBrowsing()
    {
        TestDatabase db;
        AddThreePayRows(db);
        MessageScript script;
        ModPay.open();
        const QStringList editable = ItemBoxes;
        for (const QString &box : editable)
            QVERIFY(ModPay.control<QLineEdit>(box.toLatin1().constData())->isReadOnly());
        QVERIFY(ModPay.control<LockableComboBox>("CmbCode")->isReadOnly());
        QVERIFY(ModPay.control<QDateEdit>("DTPicker1")->isReadOnly());
        ModPay.click("CmdEdit");
        for (const QString &box : editable)
            QVERIFY(!ModPay.control<QLineEdit>(box.toLatin1().constData())->isReadOnly());
        QVERIFY(!ModPay.control<LockableComboBox>("CmbCode")->isReadOnly());
        QVERIFY(!ModPay.control<QDateEdit>("DTPicker1")->isReadOnly());
        for (const char *never : {"TxtName", "TxtBrach", "TxtVPay"})
            QVERIFY(ModPay.control<QLineEdit>(never)->isReadOnly());
        QVERIFY(!ModPay.control<QPushButton>("CmdRetrun")->isEnabled());
        QCOMPARE(ModPay.control<QComboBox>("CmbCode")->count(), 0); // no list
    }

    void showsTheColumnsOfTheRow()
    {
        TestDatabase db;
        AddThreePayRows(db);
        ModPay.open();
        QCOMPARE(ModPay.shown("CmbCode"), QStringLiteral("E1"));
        QCOMPARE(ModPay.shown("TxtName"), QStringLiteral("名E1"));
        QCOMPARE(ModPay.shown("TxtBrach"), QStringLiteral("部E1"));
        QCOMPARE(ShownItems(), Items5200);
        QCOMPARE(ModPay.shown("DTPicker1"), QStringLiteral("2005-01-31"));
    }

    // The stored 实发工资 disagrees with the items: the box shows the items'
    // net pay, and saving unchanged stores it.
    void netPayWorkedOutFromTheItems()
    {
        TestDatabase db;
        AddThreePayRows(db);
        MessageScript script;
        ModPay.open();
        // The box shows the sum of the items, not the 9999 from the column. Saving without a
        // change therefore still alters the row: its net pay becomes 5200.
        QCOMPARE(ModPay.shown("TxtVPay"), QStringLiteral("5200"));
        ModPay.click("CmdEdit");
        script.expect(Saved, SavedTitle);
        ModPay.click("CmdSave");
        VERIFY_MESSAGES(script);
        QVariantList expected{QStringLiteral("E1"), QStringLiteral("名E1"), QStringLiteral("部E1")};
        for (const QString &item : Items5200)
            expected << item.toDouble();
        expected << 5200.0 << QStringLiteral("2005-01-31");
        QCOMPARE(StoredRow(db, 1), expected);
        QCOMPARE(ModPay.shown("CmbCode"), QStringLiteral("E2")); // the next row
        QVERIFY(!Editing());
    }

    // 500 more base pay gives 500 more net pay: 5200 becomes 5700 while typing, before anything is
    // saved. In the stored row index 3 is the base pay and 11 the net pay, after three text
    // columns and eight items.
    void raisingBasePayRaisesNetPay()
    {
        TestDatabase db;
        AddThreePayRows(db);
        MessageScript script;
        ModPay.open();
        ModPay.click("CmdEdit");
        ModPay.type("TxtPay", QStringLiteral("3500"));
        QCOMPARE(ModPay.shown("TxtVPay"), QStringLiteral("5700"));
        script.expect(Saved, SavedTitle);
        ModPay.click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(StoredRow(db, 1)[3], QVariant(3500.0));
        QCOMPARE(StoredRow(db, 1)[11], QVariant(5700.0));
    }

    void refused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("message");
        QTest::newRow("emptied item") << "TxtBonus" << "" << NotANumber;
        // An item has to be a number as a whole; the digits at the start of 12abc do not help it,
        // and it is refused like an emptied box.
        QTest::newRow("item 12abc") << "TxtAnnuities" << "12abc" << NotANumber;
        QTest::newRow("emptied code") << "CmbCode" << "" << NoCode;
    }
    void refused()
    {
        QFETCH(QString, box);
        QFETCH(QString, entry);
        QFETCH(QString, message);
        TestDatabase db;
        AddThreePayRows(db);
        const QList<QVariantList> before = PayRows(db);
        MessageScript script;
        ModPay.open();
        ModPay.click("CmdEdit");
        // A valid change is made beside the bad entry, to show that the refusal keeps it and that
        // the later save stores it.
        ModPay.type("TxtPay", QStringLiteral("3100"));
        ModPay.type(box.toLatin1().constData(), entry);
        script.expect(message, Refused, MessageIcon::Information);
        ModPay.click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(PayRows(db), before);
        // The recordset holds no pending edit while the window stays in editing. The two states
        // are separate, and the next CmdSave has to begin its edit of the row again.
        QCOMPARE(ModMain::Rs().ModPay.editMode(), Recordset::EditMode::None);
        QVERIFY(Editing());
        QCOMPARE(ModPay.shown(box.toLatin1().constData()), entry);
        QCOMPARE(ModPay.shown("TxtPay"), QStringLiteral("3100"));

        // Corrected, a further Save writes into the same row.
        ModPay.type(box.toLatin1().constData(), box == u"CmbCode" ? QStringLiteral("E1") : QStringLiteral("0"));
        script.expect(Saved, SavedTitle);
        ModPay.click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(PayRows(db).size(), 3);
        QCOMPARE(StoredRow(db, 1)[3], QVariant(3100.0));
        QCOMPARE(StoredRow(db, 1)[0], QVariant(QStringLiteral("E1")));
        // The list counts from 0 and rowids from 1, so before[1] is the row with rowid 2. Its
        // being unchanged shows that neither attempt wrote into the neighbouring row.
        QCOMPARE(StoredRow(db, 2), before[1]);
    }

    void otherFailure()
    {
        TestDatabase db;
        AddThreePayRows(db);
        // Breaks INSERT and UPDATE on the pay table, so the window can still read and show the
        // rows and the failure comes at the save.
        BreakPayStores(db);
        MessageScript script;
        ModPay.open();
        ModPay.click("CmdEdit");
        ModPay.type("TxtPay", QStringLiteral("3100"));
        script.expect(FailureText(BrokenStoreError()),
                      QStringLiteral("非法操作"), MessageIcon::Error);
        ModPay.click("CmdSave");
        VERIFY_MESSAGES(script);
        QVERIFY(Editing());
        QCOMPARE(ModMain::Rs().ModPay.editMode(), Recordset::EditMode::None);
        QCOMPARE(ModPay.shown("TxtPay"), QStringLiteral("3100"));
        RepairPayStores(db);
        script.expect(Saved, SavedTitle);
        // Editing has survived the failure, so CmdSave works again without another click on
        // CmdEdit.
        ModPay.click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(StoredRow(db, 1)[3], QVariant(3100.0));
        QCOMPARE(PayRows(db).size(), 3);
    }

    // A typed code is not looked up among the employees: it is stored although no such employee
    // exists, and the name and department of E1 stay beside it.
    void typedCodeStoredAsTyped()
    {
        TestDatabase db;
        AddThreePayRows(db);
        MessageScript script;
        ModPay.open();
        ModPay.click("CmdEdit");
        ModPay.type("CmbCode", QStringLiteral("NOBODY"));
        QCOMPARE(ModPay.shown("TxtName"), QStringLiteral("名E1"));
        QCOMPARE(ModPay.shown("TxtBrach"), QStringLiteral("部E1"));
        script.expect(Saved, SavedTitle);
        ModPay.click("CmdSave");
        VERIFY_MESSAGES(script);
        const QVariantList row = StoredRow(db, 1);
        QCOMPARE(row.mid(0, 3), (QVariantList{QStringLiteral("NOBODY"), QStringLiteral("名E1"), QStringLiteral("部E1")}));
    }

    void emptyTable()
    {
        TestDatabase db;
        MessageScript script;
        ModPay.open();
        for (const char *box : {"CmbCode", "TxtName", "TxtBrach"})
            QCOMPARE(ModPay.shown(box), QString());
        QCOMPARE(ShownItems(), QStringList(8, QString()));
        // With no row to show, the net pay is worked out from empty items and reads 0 instead of
        // being empty.
        QCOMPARE(ModPay.shown("TxtVPay"), QStringLiteral("0"));
        QCOMPARE(ModPay.shown("DTPicker1"), ClockDate.toString(Qt::ISODate));
        script.expect(NoRecords, QStringLiteral("移动记录"));
        ModPay.click("CmdMove");
        // The question comes before the test for a row: even on an empty table the user is asked
        // first, and the answer Yes is followed by the message that there is no record.
        script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除信息"), MessageAnswer::Yes);
        script.expect(NoRecords, QStringLiteral("删除记录"));
        ModPay.click("CmdDel");
        VERIFY_MESSAGES(script);
        QCOMPARE(ModPay.shown("TxtVPay"), QStringLiteral("0"));
    }

    void reopenedAtEveryLoad()
    {
        TestDatabase db;
        AddThreePayRows(db);
        MessageScript script;
        ModPay.open();
        ModPay.click("CmdMove");
        QCOMPARE(ModPay.shown("CmbCode"), QStringLiteral("E2"));
        ModPay.click("CmdRetrun");
        // Added while the window is closed. The next opening must read the table again: it starts
        // at E1 although it was left at E2, and three moves lead past E2 and E3 to this new row.
        InsertPay(db, QStringLiteral("E4"), Items5200, 5200);
        ModPay.open();
        QCOMPARE(ModPay.shown("CmbCode"), QStringLiteral("E1"));
        for (int i = 0; i < 3; ++i)
            ModPay.click("CmdMove");
        QCOMPARE(ModPay.shown("CmbCode"), QStringLiteral("E4"));
        VERIFY_MESSAGES(script);
    }

    // Closing gives up the edit without saving. The recordset is still reachable after the window
    // is gone, so an edit left open in it would outlast the window.
    void closingWhileEditingDropsTheChange()
    {
        TestDatabase db;
        AddThreePayRows(db);
        const QList<QVariantList> before = PayRows(db);
        ModPay.open();
        ModPay.click("CmdEdit");
        ModPay.type("TxtPay", QStringLiteral("1"));
        ModPay.closeActive();
        QVERIFY(!ModPay.window());
        QCOMPARE(PayRows(db), before);
        QCOMPARE(ModMain::Rs().ModPay.editMode(), Recordset::EditMode::None);
    }
};

KELVANE_TEST(TestFrmModPay)
#include "tst_FrmModPay.moc"
