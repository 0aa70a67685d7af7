/*
 * Drives the leave entry window through its menu entry and checks its layout, its opening values,
 * what a confirmation stores, and what stays after a refusal or a failure. The usual path is to
 * add an employee to a TestDatabase, open the window, fill it with EnterLeave, queue the expected
 * message in a MessageScript and click cmdOK. The messages, the stored rows, the window and the
 * MoveInfo recordset are then compared with what is due. Expectations are queued before the click
 * that raises them. A second class repeats the recovery check with the database server stopped, or
 * with the answer to a commit lost.
 */
#include "BookWriteLock.h"
#include "LeaveFixtures.h"
#include "MessageScript.h"
#include "OwnServer.h"
#include "TaskWindowHandle.h"
#include "TestRegistry.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/FailureMessage.h"

#include <QGroupBox>

using namespace LeaveFixtures;

namespace {

// One handle serves both test classes: the window is opened anew through it in each test, and
// window() gives null again once the window is closed.
const TaskWindowHandle Leave("mnuAddMove", "FrmMoveInfo");
const QString NoCode = QStringLiteral("员工编号不能为空");
const QString CheckFailed = QStringLiteral("验证失败");

// One field of the design: object name, caption of its label, name of the frame that holds it, and
// whether the user may change it. The captions are UTF-8 literals, so they go through
// QString::fromUtf8 before a comparison.
struct FieldDesign {
    const char *name;
    const char *label;
    const char *frame;
    bool editable;
};

// The table is built on the first call and lives until the program ends, so the reference that
// fieldAsDesigned keeps stays valid. Only the index of a field goes through the test data, which
// makes the position in this list its key.
const QList<FieldDesign> &Fields()
{
    static const QList<FieldDesign> fields{
        {"CmbCode", "员工编号：", "Frame1", true},     {"TxtName", "员工姓名：", "Frame1", false},
        {"TxtBranch", "部门名称：", "Frame1", false},  {"TxtForTitle", "职务：", "Frame1", false},
        {"DTPmovedate", "起始时间：", "Frame1", true}, {"DTPfolddate", "终止时间：", "Frame1", true},
        {"TxtRemark", "原    因：", "Frame2", true},
    };
    return fields;
}

// The code is chosen from the list; an empty code is none chosen.
void EnterLeave(const QString &code, const QDate &from, const QDate &to, const QString &reason)
{
    if (!code.isEmpty())
        Leave.choose("CmbCode", code);
    Leave.setDate("DTPmovedate", from);
    Leave.setDate("DTPfolddate", to);
    Leave.type("TxtRemark", reason);
}

// Gives a row in the order in which LeaveRows returns the columns: code, name, start, end, reason.
// Dates are ISO text such as 2005-03-01, so a caller with a QDate has to convert it first.
QVariantList Row(const QString &code, const QString &name, const QString &from, const QString &to,
                 const QString &reason)
{
    return {code, name, from, to, reason};
}

} // namespace

class TestFrmMoveInfo : public QObject {
    Q_OBJECT
private slots:
    void windowAsDesigned()
    {
        TestDatabase db;
        QWidget *window = Leave.open();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("员工请假信息"));
        // Size, position and the close button belong to the parent widget that wraps the task
        // window, not to the window itself. The position depends on the main window's size, so it
        // is worked out here: a main window of 1200 by 800 would give the point (300, 40).
        QCOMPARE(window->parentWidget()->size(), QSize(Twips(6060), Twips(5355)));
        QCOMPARE(window->parentWidget()->pos(),
                 QPoint(ModMain::MainWindow()->width() / 4, ModMain::MainWindow()->height() / 20));
        QVERIFY(window->parentWidget()->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(Leave.control<QPushButton>("cmdOK")->text(), QStringLiteral("确认(&O)"));
        QCOMPARE(Leave.control<QPushButton>("cmdcancel")->text(), QStringLiteral("返回(&C)"));
        QVERIFY(Leave.control<QPushButton>("cmdOK")->isDefault());
        // QRect::bottom() is the last pixel row inside the frame, y + height - 1, so Frame2 passes
        // even when it starts directly under Frame1 without a gap.
        QVERIFY(Leave.control<QGroupBox>("Frame2")->y() > Leave.control<QGroupBox>("Frame1")->geometry().bottom());
        QCOMPARE(Leave.control<QPlainTextEdit>("TxtRemark")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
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
        Leave.open();
        // An unknown name has to show up as null here, before the label and the frame are looked
        // at, because the later checks use the control itself.
        QWidget *control = Leave.control(design.name);
        QVERIFY(control);
        QCOMPARE(Leave.labelOf(design.name)->text(), QString::fromUtf8(design.label));
        QVERIFY(Leave.control(design.frame)->isAncestorOf(control));
        QCOMPARE(!TaskWindowDriver::IsReadOnly(control), design.editable);
    }

    void tabGoesFromTheCodeThroughTheFields()
    {
        TestDatabase db;
        QWidget *window = Leave.open();
        QStringList order;
        // The focus chain is a ring, so the walk ends when it is back at the window. It also
        // passes widgets that are no tab stops and Qt's internal children, whose names begin with
        // qt_; the filter leaves the named tab stops inside this window.
        for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_")
                && window->isAncestorOf(w))
                order << w->objectName();
        // Keeps the first occurrence of a name, so the order of the first visits is what gets
        // compared.
        order.removeDuplicates();
        // The parentheses around the list keep its commas from being taken as separators of the
        // macro's arguments.
        QCOMPARE(order, (QStringList{"CmbCode", "TxtName", "TxtBranch", "TxtForTitle", "DTPmovedate", "DTPfolddate",
                                     "TxtRemark", "cmdOK", "cmdcancel"}));
    }

    void openingState()
    {
        TestDatabase db;
        AddEmployee(db, QStringLiteral("E1"));
        Leave.open();
        // Both dates start at OpeningDate. After a confirmation they show ClockDate instead, which
        // clearedAfterAConfirmation checks, so the two resets must not be merged into one.
        QCOMPARE(Leave.shown("DTPmovedate"), OpeningDate.toString(Qt::ISODate));
        QCOMPARE(Leave.shown("DTPfolddate"), OpeningDate.toString(Qt::ISODate));
        for (const char *box : {"CmbCode", "TxtName", "TxtBranch", "TxtForTitle", "TxtRemark"})
            QCOMPARE(Leave.shown(box), QString());
        // The employee is offered in the list but not preselected: one entry, while the box above
        // shows no text.
        QCOMPARE(Leave.control<QComboBox>("CmbCode")->count(), 1);
        QVERIFY(ModMain::Rs().MoveInfoCodeList.isOpen());
        QVERIFY(!ModMain::Rs().MoveInfo.isOpen()); // opened by the first confirmation
    }

    void codeFillsNameDepartmentAndTitle()
    {
        TestDatabase db;
        AddEmployee(db, QStringLiteral("E1"));
        Leave.open();
        // Choosing the code is the sole input; the other three boxes follow from the employee's
        // record. The different first characters tell the columns apart, so swapping department
        // and title would be noticed.
        Leave.choose("CmbCode", QStringLiteral("E1"));
        QCOMPARE(Leave.shown("TxtName"), QStringLiteral("名E1"));
        QCOMPARE(Leave.shown("TxtBranch"), QStringLiteral("部E1"));
        QCOMPARE(Leave.shown("TxtForTitle"), QStringLiteral("职E1"));
    }

    void storesTheFiveColumns_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a leave") << QDate(2005, 3, 1) << QDate(2005, 3, 4) << QStringLiteral("探亲");
        // The order of the dates is not checked by the window: a leave from 2005-03-04 to
        // 2005-03-01 is stored as entered.
        QTest::newRow("end before start") << QDate(2005, 3, 4) << QDate(2005, 3, 1) << QStringLiteral("病");
        QTest::newRow("empty reason") << QDate(2005, 3, 1) << QDate(2005, 3, 1) << QString();
    }
    void storesTheFiveColumns()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, reason);
        TestDatabase db;
        AddEmployee(db, QStringLiteral("E1"));
        MessageScript script;
        Leave.open();
        EnterLeave(QStringLiteral("E1"), from, to, reason);
        script.expect(Saved, SavedTitle);
        Leave.click("cmdOK");
        VERIFY_MESSAGES(script);
        // The "empty reason" case passes a null QString; the expected value is spelled as an empty
        // string, the text the column is to hold.
        QCOMPARE(LeaveRows(db), QList<QVariantList>{Row(QStringLiteral("E1"), QStringLiteral("名E1"),
                                                         from.toString(Qt::ISODate), to.toString(Qt::ISODate),
                                                         reason.isNull() ? QStringLiteral("") : reason)});
        QVERIFY(ModMain::Rs().MoveInfo.isOpen());
    }

    // Guards against storing a leave twice by clicking again. Since the code box is emptied, the
    // second click runs into the check for an empty code and the table stays at one row.
    void clearedAfterAConfirmation()
    {
        TestDatabase db;
        AddEmployee(db, QStringLiteral("E1"));
        MessageScript script;
        Leave.open();
        EnterLeave(QStringLiteral("E1"), QDate(2005, 3, 1), QDate(2005, 3, 4), QStringLiteral("探亲"));
        script.expect(Saved, SavedTitle);
        Leave.click("cmdOK");
        for (const char *box : {"CmbCode", "TxtName", "TxtBranch", "TxtForTitle", "TxtRemark"})
            QCOMPARE(Leave.shown(box), QString());
        QCOMPARE(Leave.shown("DTPmovedate"), ClockDate.toString(Qt::ISODate));
        QCOMPARE(Leave.shown("DTPfolddate"), ClockDate.toString(Qt::ISODate));
        script.expect(NoCode, CheckFailed);
        Leave.click("cmdOK");
        VERIFY_MESSAGES(script);
        QCOMPARE(LeaveRows(db).size(), 1);
    }

    void emptyCodeRefusedKeepingTheEntries()
    {
        TestDatabase db;
        AddEmployee(db, QStringLiteral("E1"));
        MessageScript script;
        Leave.open();
        // With an empty code EnterLeave leaves the list alone and fills just the dates and the
        // reason, so there are entries that the refusal could wrongly clear.
        EnterLeave(QString(), QDate(2005, 3, 1), QDate(2005, 3, 4), QStringLiteral("探亲"));
        script.expect(NoCode, CheckFailed);
        Leave.click("cmdOK");
        VERIFY_MESSAGES(script);
        QCOMPARE(LeaveRows(db), QList<QVariantList>());
        QCOMPARE(Leave.shown("DTPmovedate"), QStringLiteral("2005-03-01"));
        QCOMPARE(Leave.shown("DTPfolddate"), QStringLiteral("2005-03-04"));
        QCOMPARE(Leave.shown("TxtRemark"), QStringLiteral("探亲"));
        // The code is checked before the recordset is opened, so a refused first confirmation
        // leaves it closed.
        QVERIFY(!ModMain::Rs().MoveInfo.isOpen());
    }

    // The check is for an empty text, without trimming: a code of two blanks passes and is stored
    // with both blanks.
    void codeOfBlanksIsNotEmpty()
    {
        TestDatabase db;
        AddEmployee(db, QStringLiteral("  "));
        MessageScript script;
        Leave.open();
        EnterLeave(QStringLiteral("  "), QDate(2005, 3, 1), QDate(2005, 3, 4), QStringLiteral("探亲"));
        script.expect(Saved, SavedTitle);
        Leave.click("cmdOK");
        VERIFY_MESSAGES(script);
        // value(0) on an empty list gives an empty default, so a missing row makes the comparison
        // fail instead of reading past the end of the list.
        QCOMPARE(LeaveRows(db).value(0).value(0), QVariant(QStringLiteral("  ")));
    }

    // Nothing makes a leave unique: the same employee, dates and reason may be stored again. The
    // form is cleared by each confirmation, so the loop has to fill it in both passes.
    void twoIdenticalConfirmationsStoreTwoRows()
    {
        TestDatabase db;
        AddEmployee(db, QStringLiteral("E1"));
        MessageScript script;
        Leave.open();
        for (int i = 0; i < 2; ++i) {
            EnterLeave(QStringLiteral("E1"), QDate(2005, 3, 1), QDate(2005, 3, 4), QStringLiteral("探亲"));
            script.expect(Saved, SavedTitle);
            Leave.click("cmdOK");
        }
        VERIFY_MESSAGES(script);
        const QVariantList row = Row(QStringLiteral("E1"), QStringLiteral("名E1"), QStringLiteral("2005-03-01"),
                                     QStringLiteral("2005-03-04"), QStringLiteral("探亲"));
        QCOMPARE(LeaveRows(db), (QList<QVariantList>{row, row}));
    }

    void datesAtASecondOpening()
    {
        TestDatabase db;
        AddEmployee(db, QStringLiteral("E1"));
        MessageScript script;
        Leave.open();
        EnterLeave(QStringLiteral("E1"), QDate(2005, 3, 1), QDate(2005, 3, 4), QStringLiteral("探亲"));
        script.expect(Saved, SavedTitle);
        Leave.click("cmdOK");
        Leave.click("cmdcancel");
        // Leaving closes the window but not the two recordsets, which are reached through
        // ModMain::Rs() and outlast it. The second opening therefore works with recordsets that
        // are already open.
        QVERIFY(!Leave.window());
        QVERIFY(ModMain::Rs().MoveInfo.isOpen());
        QVERIFY(ModMain::Rs().MoveInfoCodeList.isOpen());
        Leave.open();
        // The dates are set anew at each opening: OpeningDate is back, although the confirmation
        // before the close had left ClockDate.
        QCOMPARE(Leave.shown("DTPmovedate"), OpeningDate.toString(Qt::ISODate));
        QCOMPARE(Leave.shown("DTPfolddate"), OpeningDate.toString(Qt::ISODate));
        EnterLeave(QStringLiteral("E1"), QDate(2005, 4, 1), QDate(2005, 4, 2), QStringLiteral("再次"));
        script.expect(Saved, SavedTitle);
        Leave.click("cmdOK");
        VERIFY_MESSAGES(script);
        QCOMPARE(LeaveRows(db).size(), 2);
    }

    // A failed store is told in the "非法操作" form and leaves nothing
    // pending; the entries stay, and the next confirmation stores them once.
    void failedStore()
    {
        TestDatabase db;
        AddEmployee(db, QStringLiteral("E1"));
        // The stores are broken after the employee is in place and before the window opens, so
        // opening and choosing a code still work and the click on cmdOK is what fails.
        BreakLeaveStores(db);
        MessageScript script;
        Leave.open();
        EnterLeave(QStringLiteral("E1"), QDate(2005, 3, 1), QDate(2005, 3, 4), QStringLiteral("探亲"));
        script.expect(FailureText(BrokenStoreError()),
                      QStringLiteral("非法操作"), MessageIcon::Error);
        Leave.click("cmdOK");
        VERIFY_MESSAGES(script);
        QCOMPARE(LeaveRows(db), QList<QVariantList>());
        // EditMode::None shows that the row begun by the failed confirmation was given up. The
        // recordset stays open for the next attempt, so a row still pending there would be carried
        // into it.
        QCOMPARE(ModMain::Rs().MoveInfo.editMode(), Recordset::EditMode::None);
        QCOMPARE(Leave.shown("CmbCode"), QStringLiteral("E1"));
        QCOMPARE(Leave.shown("TxtRemark"), QStringLiteral("探亲"));

        // Nothing is entered again before the second click. The stored row therefore comes from
        // the entries that survived the failure, and a count of 1 shows that the first attempt
        // added none.
        RepairLeaveStores(db);
        script.expect(Saved, SavedTitle);
        Leave.click("cmdOK");
        VERIFY_MESSAGES(script);
        QCOMPARE(LeaveRows(db).size(), 1);
    }

    // A book whose employee table cannot be read: the failure is told and
    // the window does not open; the program goes on.
    void codeListFailsAtLoad()
    {
        TestDatabase db;
        // The table has to be gone before the window opens, since its code list is read during the
        // opening. For the same reason the message is queued before open(), not before a click.
        db.execute(QStringLiteral("DROP TABLE 员工档案"));
        MessageScript script;
        script.expect(FailureText(DbError(1, QStringLiteral("no such table: 员工档案"))), QStringLiteral("非法操作"),
                      MessageIcon::Error);
        QVERIFY(!Leave.open());
        VERIFY_MESSAGES(script);
        QVERIFY(!db.programEnded());
    }

    void busyBookKeepsTheEntries()
    {
        TestDatabase db;
        AddEmployee(db, QStringLiteral("E1"));
        MessageScript script;
        Leave.open();
        EnterLeave(QStringLiteral("E1"), QDate(2005, 3, 1), QDate(2005, 3, 4), QStringLiteral("探亲"));
        {
            // The lock lasts until the closing brace. The first click has to happen inside the
            // block, where SQLite answers with its busy code 5, and the retry after it, when the
            // book can be written again.
            BookWriteLock other(db.book());
            script.expect(FailureText(DbError(5, QStringLiteral("database is locked"), 5)), QStringLiteral("非法操作"),
                          MessageIcon::Error);
            Leave.click("cmdOK");
            VERIFY_MESSAGES(script);
        }
        QCOMPARE(LeaveRows(db), QList<QVariantList>());
        QCOMPARE(ModMain::Rs().MoveInfo.editMode(), Recordset::EditMode::None);
        QCOMPARE(Leave.shown("TxtRemark"), QStringLiteral("探亲"));
        script.expect(Saved, SavedTitle);
        Leave.click("cmdOK");
        VERIFY_MESSAGES(script);
        QCOMPARE(LeaveRows(db).size(), 1);
    }

    // Without employees the window still opens, with an empty list. A confirmation then ends in
    // the same refusal as a code that was not chosen.
    void noEmployeesNoCodes()
    {
        TestDatabase db;
        MessageScript script;
        Leave.open();
        QCOMPARE(Leave.control<QComboBox>("CmbCode")->count(), 0);
        script.expect(NoCode, CheckFailed);
        Leave.click("cmdOK");
        VERIFY_MESSAGES(script);
    }
};

KELVANE_TEST(TestFrmMoveInfo)

// The entry window on a server book whose connection fails at 确定: the
// entries stay, and the next 确定 after the server is back stores them once.
class TestFrmMoveInfoServerRestart : public OwnServerTest {
    Q_OBJECT
private slots:
    // The two cases differ in what the server has done when the failure is told. Stopped before
    // the click, it has stored nothing, so storedMeanwhile is 0. If it carried out the commit and
    // just the answer was lost, the row is already there, so storedMeanwhile is 1 although the
    // user sees an error.
    void connectionFailureKeepsTheEntries_data()
    {
        QTest::addColumn<bool>("stopped"); // else the commit's answer is lost
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("storedMeanwhile");
        QTest::newRow("server stopped") << true
                                        << QStringLiteral("错误描述：无法连接到数据库服务器，请检查服务器地址及服务器是否已启动。")
                                        << 0;
        QTest::newRow("commit unanswered") << false << QStringLiteral("错误描述：与数据库服务器的连接已中断。") << 1;
    }
    void connectionFailureKeepsTheEntries()
    {
        QFETCH(bool, stopped);
        QFETCH(QString, told);
        QFETCH(int, storedMeanwhile);
        TestDatabase db;
        AddEmployee(db, QStringLiteral("E1"));
        MessageScript script;
        Leave.open();
        EnterLeave(QStringLiteral("E1"), QDate(2005, 3, 1), QDate(2005, 3, 4), QStringLiteral("探亲"));
        script.expectStarting(told, QStringLiteral("非法操作"), MessageIcon::Error);
        if (stopped) {
            // The window has opened over a live connection before the server goes down, so it is
            // the confirmation that meets the failure. The server is started again before the rows
            // are read below.
            server_->stop();
            Leave.click("cmdOK");
            server_->start();
        } else {
            // With synchronous_commit on, PostgreSQL answers a commit after its log record has
            // been flushed. SET lasts for the session, so it goes over the program's own
            // connection, and it is sent before LostCommitAnswer is in place.
            ModMain::DBConn().execute(QStringLiteral("SET synchronous_commit = on"));
            // Exists until the end of this branch and so covers the one click; the reads and the
            // retry below run without it.
            LostCommitAnswer lost(*server_);
            Leave.click("cmdOK");
        }
        VERIFY_MESSAGES(script);
        QVERIFY(Leave.window());
        QCOMPARE(Leave.shown("TxtRemark"), QStringLiteral("探亲"));
        QCOMPARE(LeaveRows(db).size(), storedMeanwhile);

        script.expect(Saved, SavedTitle);
        Leave.click("cmdOK");
        VERIFY_MESSAGES(script);
        // One row in both cases. After the lost answer the row was stored already, so the retry
        // reports success without adding a second one; after the stop the retry is what stores it.
        QCOMPARE(LeaveRows(db).size(), 1);
    }

};

KELVANE_TEST(TestFrmMoveInfoServerRestart)
#include "tst_FrmMoveInfo.moc"
