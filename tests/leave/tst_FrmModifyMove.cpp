/*
 * Drives the window for changing and deleting leaves by menu command, clicks and typing, and
 * compares what it shows with what the table 请假信息 holds. A test makes its TestDatabase and leave
 * rows before it opens the window. Messages are scripted before the click that brings them up, and
 * VERIFY_MESSAGES checks the script afterwards. The recordset ModMain::Rs().ModifyMove outlives
 * the window, and a reopened window continues on the row left current unless that row was deleted.
 */
#include "LeaveFixtures.h"
#include "MessageScript.h"
#include "TaskWindowHandle.h"
#include "TestRegistry.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/DesignFit.h"
#include "shell/FailureMessage.h"

using namespace LeaveFixtures;

namespace {

const TaskWindowHandle Modify("mnuModifyMove", "FrmModifyMove");

// True from cmdOK until a save succeeds. isHidden() asks about the button's own state, whether or
// not the window around it is on screen. The window has to be open, as the buttons are
// dereferenced.
bool Editing()
{
    return !Modify.control<QPushButton>("CmdSave")->isHidden() && Modify.control<QPushButton>("cmdOK")->isHidden();
}

// rowid counts from 1 in the order of AddLeaves, so rowid 2 is the leave of E2. The columns are
// code, name, start, end and reason. A row that is gone gives an empty list, which must not be
// indexed.
QVariantList StoredRow(TestDatabase &db, int rowid)
{
    return StoredRows(db, QStringLiteral("请假信息"), QStringLiteral("WHERE rowid = ?"), {rowid}).value(0);
}

// Scripts the success message first, because the window puts it up during the click. failedStore
// clicks CmdSave itself, as it expects another message.
void Save(MessageScript &script)
{
    script.expect(Saved, SavedTitle);
    Modify.click("CmdSave");
}

} // namespace

class TestFrmModifyMove : public QObject {
    Q_OBJECT
private slots:
    // Both menu commands open the same form, so title and buttons are the same for deleting as for
    // changing.
    void windowAsDesigned_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("修改请假") << "mnuModifyMove";
        QTest::newRow("删除请假") << "mnuDeleteMove";
    }
    void windowAsDesigned()
    {
        QFETCH(QString, command);
        TestDatabase db;
        AddLeaves(db, 1);
        const TaskWindowHandle window(command.toLatin1().constData(), "FrmModifyMove");
        QWidget *shown = window.open();
        QVERIFY(shown);
        QCOMPARE(shown->windowTitle(), QStringLiteral("修改请假信息"));
        QCOMPARE(shown->parentWidget()->size(), QSize(Twips(6015), Twips(5325)));
        // A quarter across and a twentieth down, in whole pixels: a main window of 1000 by 700
        // puts it at 250, 35.
        QCOMPARE(shown->parentWidget()->pos(),
                 QPoint(ModMain::MainWindow()->width() / 4, ModMain::MainWindow()->height() / 20));
        QVERIFY(shown->parentWidget()->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!window.control("CmdAdd"));
        // CmdMove and CmdSave have the same left edge, 3240. They share one place, so just one of
        // them may show at a time.
        const QList<std::tuple<const char *, QString, int>> buttons{
            {"cmdOK", QStringLiteral("修改(&M)"), 360},    {"CmdDel", QStringLiteral("删除(&D)"), 1800},
            {"CmdMove", QStringLiteral("移动(&V)"), 3240}, {"CmdSave", QStringLiteral("保存(&S)"), 3240},
            {"cmdcancel", QStringLiteral("返回(&C)"), 4680}};
        for (const auto &[name, caption, left] : buttons) {
            auto *button = window.control<QPushButton>(name);
            QVERIFY2(button, name);
            QCOMPARE(button->text(), caption);
            QCOMPARE(button->geometry(), ShownRect(button, QRect(Twips(left), Twips(4680), Twips(1215), Twips(375))));
            // The name is wrapped in QByteArray to compare the characters; == on two char pointers
            // would compare addresses.
            QCOMPARE(button->isHidden(), QByteArray(name) == "CmdSave");
        }
        const QList<std::pair<const char *, QString>> labels{
            {"CmbCode", QStringLiteral("员工编号：")},   {"TxtName", QStringLiteral("员工姓名：")},
            {"DTPmovedate", QStringLiteral("起始时间：")}, {"DTPfolddate", QStringLiteral("终止时间：")},
            {"TxtRemark", QStringLiteral("原   因：")}};
        for (const auto &[name, label] : labels)
            QCOMPARE(window.labelOf(name)->text(), label);
        QVERIFY(!window.control("TxtBranch"));
        QVERIFY(!window.control("TxtForTitle"));
    }

    void showsTheRowAndLocksIt()
    {
        TestDatabase db;
        AddLeaves(db, 2);
        MessageScript script;
        Modify.open();
        QCOMPARE(Modify.shown("CmbCode"), QStringLiteral("E1"));
        QCOMPARE(Modify.shown("TxtName"), QStringLiteral("名E1"));
        QCOMPARE(Modify.shown("DTPmovedate"), QStringLiteral("2005-01-01"));
        QCOMPARE(Modify.shown("DTPfolddate"), QStringLiteral("2005-01-03"));
        QCOMPARE(Modify.shown("TxtRemark"), QStringLiteral("事由1"));
        for (const char *field : {"CmbCode", "TxtName", "DTPmovedate", "DTPfolddate", "TxtRemark"})
            QVERIFY2(TaskWindowDriver::IsReadOnly(Modify.control(field)), field);
        Modify.click("cmdOK");
        QVERIFY(Editing());
        for (const char *field : {"CmbCode", "DTPmovedate", "DTPfolddate", "TxtRemark"})
            QVERIFY2(!TaskWindowDriver::IsReadOnly(Modify.control(field)), field);
        // The name stays locked even while editing, so a new code leaves the old name in the row,
        // as changesStoredWithoutChecks expects.
        QVERIFY(TaskWindowDriver::IsReadOnly(Modify.control("TxtName")));
        QVERIFY(!Modify.control<QPushButton>("cmdcancel")->isEnabled());
        QCOMPARE(Modify.control<QComboBox>("CmbCode")->count(), 0); // no list
    }

    void emptyTable()
    {
        TestDatabase db;
        MessageScript script;
        Modify.open();
        for (const char *box : {"CmbCode", "TxtName", "TxtRemark"})
            QCOMPARE(Modify.shown(box), QString());
        QCOMPARE(Modify.shown("DTPmovedate"), ClockDate.toString(Qt::ISODate));
        QCOMPARE(Modify.shown("DTPfolddate"), ClockDate.toString(Qt::ISODate));
        script.expect(NoRecords, QStringLiteral("移动记录"));
        Modify.click("CmdMove");
        // The question comes before the look for a row, so even an empty table asks first and then
        // reports that there are no records.
        script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除信息"), MessageAnswer::Yes);
        script.expect(NoRecords, QStringLiteral("删除记录"));
        Modify.click("CmdDel");
        VERIFY_MESSAGES(script);
        QCOMPARE(Modify.shown("DTPmovedate"), ClockDate.toString(Qt::ISODate));
    }

    void changesStoredWithoutChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("another employee's code, old name kept") << "CmbCode" << "E2" << 0 << QVariant("E2");
        QTest::newRow("empty code") << "CmbCode" << "" << 0 << QVariant("");
        QTest::newRow("empty reason") << "TxtRemark" << "" << 4 << QVariant("");
        QTest::newRow("end before start") << "DTPfolddate" << "2004-12-31" << 3 << QVariant("2004-12-31");
    }
    void changesStoredWithoutChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, entry);
        QFETCH(int, column);
        QFETCH(QVariant, stored);
        TestDatabase db;
        AddLeaves(db, 2);
        MessageScript script;
        Modify.open();
        Modify.click("cmdOK");
        if (field.startsWith(u"DTP"))
            Modify.setDate(field.toLatin1().constData(), QDate::fromString(entry, Qt::ISODate));
        else
            Modify.type(field.toLatin1().constData(), entry);
        // Checked before the save: typing E2 as the code must not bring in the name of E2.
        QCOMPARE(Modify.shown("TxtName"), QStringLiteral("名E1"));
        Save(script);
        VERIFY_MESSAGES(script);
        // The row as AddLeaves made it, with one column replaced below, so the test also fails if
        // the save touches another column.
        QVariantList expected{QStringLiteral("E1"), QStringLiteral("名E1"), QStringLiteral("2005-01-01"),
                              QStringLiteral("2005-01-03"), QStringLiteral("事由1")};
        expected[column] = stored;
        QCOMPARE(StoredRow(db, 1), expected);
        QVERIFY(!Editing());
    }

    void moveStepAfterASave_data()
    {
        QTest::addColumn<int>("row"); // counted from 0
        QTest::addColumn<QString>("shownAfter");
        // A save steps on to the next row and wraps at the end: with three rows, saving E3 shows
        // E1.
        QTest::newRow("first row shows the second") << 0 << "E2";
        QTest::newRow("middle row shows the next") << 1 << "E3";
        QTest::newRow("last row shows the first") << 2 << "E1";
    }
    void moveStepAfterASave()
    {
        QFETCH(int, row);
        QFETCH(QString, shownAfter);
        TestDatabase db;
        AddLeaves(db, 3);
        MessageScript script;
        Modify.open();
        for (int i = 0; i < row; ++i)
            Modify.click("CmdMove");
        Modify.click("cmdOK");
        Modify.type("TxtRemark", QStringLiteral("改"));
        Save(script);
        VERIFY_MESSAGES(script);
        QCOMPARE(Modify.shown("CmbCode"), shownAfter);
        // row counts from 0 and rowid from 1. This shows that the text went into the row edited,
        // not into the one shown after the step.
        QCOMPARE(StoredRow(db, row + 1)[4], QVariant(QStringLiteral("改")));
    }

    void reopensOnTheRowLeftCurrent()
    {
        TestDatabase db;
        AddLeaves(db, 3);
        Modify.open();
        Modify.click("CmdMove");
        Modify.click("CmdMove");
        QCOMPARE(Modify.shown("CmbCode"), QStringLiteral("E3"));
        Modify.click("cmdcancel");
        QVERIFY(!Modify.window());
        QVERIFY(ModMain::Rs().ModifyMove.isOpen());
        Modify.open();
        QCOMPARE(Modify.shown("CmbCode"), QStringLiteral("E3"));
    }

    // Leaves entered meanwhile, here by the leave entry window, are taken in
    // at the next opening, which still continues on the row left current.
    void takesInLeavesEnteredMeanwhile()
    {
        TestDatabase db;
        AddLeaves(db, 2);
        // The entry window takes its code from the employees, so E9 needs a record there first,
        // which also supplies the name checked at the end.
        AddEmployee(db, QStringLiteral("E9"));
        MessageScript script;
        Modify.open();
        Modify.click("CmdMove");
        Modify.closeActive();

        const TaskWindowHandle entry("mnuAddMove", "FrmMoveInfo");
        entry.open();
        entry.choose("CmbCode", QStringLiteral("E9"));
        script.expect(Saved, SavedTitle);
        entry.click("cmdOK");
        entry.closeActive();

        Modify.open();
        QCOMPARE(Modify.shown("CmbCode"), QStringLiteral("E2"));
        // E2 was the last row before, when a move would have wrapped to E1. Reaching E9 shows that
        // the new leave was read in.
        Modify.click("CmdMove");
        QCOMPARE(Modify.shown("CmbCode"), QStringLiteral("E9"));
        QCOMPARE(Modify.shown("TxtName"), QStringLiteral("名E9"));
        VERIFY_MESSAGES(script);
    }

    void reopensAtTheFirstRowWhenItsRowWasDeleted()
    {
        TestDatabase db;
        AddLeaves(db, 3);
        Modify.open();
        Modify.click("CmdMove");
        Modify.closeActive();
        // Deleted while the window is closed, so the place it left points at a row that no longer
        // exists. The fallback is the first row, E1, not the following one, E3.
        db.execute(QStringLiteral("DELETE FROM 请假信息 WHERE rowid = 2"));
        Modify.open();
        QCOMPARE(Modify.shown("CmbCode"), QStringLiteral("E1"));
    }

    // A failed store is told in the "非法操作" form; the change is dropped,
    // the entries stay, and a further Save writes them into the same row.
    void failedStore()
    {
        TestDatabase db;
        AddLeaves(db, 2);
        // Comes after AddLeaves, because the break makes inserts fail as well.
        BreakLeaveStores(db);
        const QList<QVariantList> before = LeaveRows(db);
        MessageScript script;
        Modify.open();
        Modify.click("cmdOK");
        Modify.type("TxtRemark", QStringLiteral("改"));
        script.expect(FailureText(BrokenStoreError()),
                      QStringLiteral("非法操作"), MessageIcon::Error);
        Modify.click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(LeaveRows(db), before);
        // The recordset has given up its edit while the window is still in edit mode, so the next
        // save has to begin a new edit on the same row.
        QCOMPARE(ModMain::Rs().ModifyMove.editMode(), Recordset::EditMode::None);
        QVERIFY(Editing());
        QCOMPARE(Modify.shown("TxtRemark"), QStringLiteral("改"));

        RepairLeaveStores(db);
        Save(script);
        VERIFY_MESSAGES(script);
        QCOMPARE(StoredRow(db, 1)[4], QVariant(QStringLiteral("改")));
        QCOMPARE(StoredRow(db, 2), before[1]);
    }

    void deletesTheRowShown()
    {
        TestDatabase db;
        AddLeaves(db, 2);
        MessageScript script;
        Modify.open();
        script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除信息"), MessageAnswer::Yes);
        Modify.click("CmdDel");
        VERIFY_MESSAGES(script);
        QCOMPARE(LeaveRows(db).size(), 1);
        // With its row gone, the window shows the one that followed it.
        QCOMPARE(Modify.shown("CmbCode"), QStringLiteral("E2"));
    }
};

KELVANE_TEST(TestFrmModifyMove)
#include "tst_FrmModifyMove.moc"
