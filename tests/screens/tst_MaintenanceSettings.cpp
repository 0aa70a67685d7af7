/*
 * Checks what MaintenanceScreen does under different settings, using a small window with a single
 * text box. A test picks its ProbeOptions, ProbeSettings turns them into MaintenanceSettings, and
 * OpenProbe has the main window create a FrmProbe from them. The probe windows share one static
 * recordset, which init closes so that no test starts on the position or pending edit of another.
 * As the messages are queued before the click that raises them, each step reads as expectation,
 * click, check.
 */
#include "BookWriteLock.h"
#include "MessageScript.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Typing.h"
#include "Windows.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "platform/ServerSql.h"
#include "screens/Fields.h"
#include "screens/MaintenanceScreen.h"
#include "shell/DesignFit.h"
#include "shell/FailureMessage.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The maintenance screen configured as each coming window configures it,
// through a probe window of one field over the job-title table.

Q_DECLARE_METATYPE(MaintenanceSettings::AtLoad)
Q_DECLARE_METATYPE(SaveFailurePolicy::AfterFailure)

namespace {

// Serves as the window's object name and as the name given to showTask; Probe() finds the window
// only while the object name matches.
const QString ProbeName = QStringLiteral("FrmProbe");
const QString Table = QStringLiteral("员工职务");
const QString EmptyRefused = QStringLiteral("职务不能为空");
const QString CheckRefused = QStringLiteral("不收这个职务");
// The one value that CheckFields turns down before anything is sent to the database.
const QString Rejected = QStringLiteral("坏");

// The settings hold a plain pointer to this recordset, so it has to outlive every probe window.
// Its staying open between windows is also what lets OpenIfClosed continue on the row left
// current.
Recordset &ProbeRecordset()
{
    static Recordset recordset;
    return recordset;
}

// The defaults let a test name only what it varies. Designated initializers must follow the order
// of declaration, so moving a member can break the calls of OpenProbe.
struct ProbeOptions {
    MaintenanceSettings::AtLoad atLoad = MaintenanceSettings::AtLoad::OpenIfClosed;
    bool addButton = true;
    SaveFailurePolicy::AfterFailure afterFailure = SaveFailurePolicy::AfterFailure::KeepEditing;
    bool cancelAfterRefusal = true;
};

MaintenanceSettings ProbeSettings(const ProbeOptions &options)
{
    MaintenanceSettings settings;
    settings.table = Table;
    settings.recordset = &ProbeRecordset();
    settings.lock = LockKind::Pessimistic;
    settings.atLoad = options.atLoad;
    settings.place = [](int, int) { return QPoint(0, 0); };
    settings.buttons = MaintenanceSettings::ButtonRow::Standard(600);
    // Only the add button goes; the others keep their places, and withoutAddButton checks that
    // save is still at 4440.
    if (!options.addButton)
        settings.buttons.add.reset();
    settings.savedText = QStringLiteral("数据已被保存");
    // A refused value gets this text of its own and is governed by cancelAfterRefusal. A failure
    // with no entry here, such as the one from SabotageChanges, is shown in the engine's words and
    // follows afterFailure.
    settings.saveFailure.refusals = {{DbError::ValueRefused, EmptyRefused}};
    settings.saveFailure.cancelAfterRefusal = options.cancelAfterRefusal;
    settings.saveFailure.afterFailure = options.afterFailure;
    return settings;
}

// No tab strip, no count line: the shape of the windows still to come.
class FrmProbe : public MaintenanceScreen {
public:
    // The base class takes the settings first; the text box has to exist before useFields can be
    // given it.
    explicit FrmProbe(const ProbeOptions &options) : MaintenanceScreen(ProbeSettings(options))
    {
        setObjectName(ProbeName);
        TxtValue = NewTextBox(this, QStringLiteral("TxtValue"));
        TxtValue->setGeometry(Twips(120), Twips(120), Twips(3000), Twips(315));
        useFields(FieldTable({{TxtValue, 0}}));
    }
    Frame frame() const override { return Frame{7200, 1200, false}; }

protected:
    // A check that returns false must have reported the reason itself through refuseEntries. An
    // empty text passes on purpose, so that the refusal test reaches the engine's own rule.
    bool CheckFields() override
    {
        if (TxtValue->text() != Rejected)
            return true;
        refuseEntries(CheckRefused);
        return false;
    }

private:
    QLineEdit *TxtValue;
};

// Deletions still pending are processed before the search, so a window just closed is no longer
// found and the result is null.
QWidget *Probe()
{
    ProcessDeletes();
    return ModMain::MainWindow()->findChild<QWidget *>(ProbeName);
}

void OpenProbe(const ProbeOptions &options = {})
{
    ModMain::MainWindow()->show();
    // The options are captured by value, so the factory does not depend on the caller's temporary.
    ModMain::MainWindow()->showTask(ProbeName, [options] { return new FrmProbe(options); });
}

// Null when the window is closed or has no such child. withoutAddButton relies on that, while
// Click, Shown and Editing need the window to be open.
template <class T = QWidget>
T *Control(const char *name)
{
    QWidget *window = Probe();
    return window ? window->findChild<T *>(QLatin1String(name)) : nullptr;
}

void Click(const char *name)
{
    QTest::mouseClick(Control<QPushButton>(name), Qt::LeftButton);
}

QString Shown()
{
    return Control<QLineEdit>("TxtValue")->text();
}

void Enter(const QString &text)
{
    ReplaceText(Control("TxtValue"), text);
}

// Judged by the save and edit buttons alone, so that it also works for a window without an add
// button.
bool Editing()
{
    return !Control<QPushButton>("CmdSave")->isHidden() && Control<QPushButton>("CmdEdit")->isHidden();
}

// Ordered by row id, so a changed title keeps its place and an added one comes last in the
// expected lists.
QStringList Stored(TestDatabase &db)
{
    QStringList values;
    for (const QVariantList &row : db.rows(QStringLiteral("SELECT 员工职务 FROM 员工职务 ORDER BY rowid")))
        values << row.value(0).toString();
    return values;
}

void AddTitles(TestDatabase &db, const QStringList &titles)
{
    for (const QString &title : titles)
        db.execute(QStringLiteral("INSERT INTO 员工职务 VALUES (?)"), {title});
}

// A failure that no window singles out: the change reaches a table that is not there.
void SabotageChanges(TestDatabase &db)
{
    // Both engines accept the trigger although the table missing does not exist, and fail only
    // when an update fires it. Reading and adding are not affected, so a test has to change a row
    // to meet the failure.
    if (TestDatabase::onServer()) {
        db.execute(QStringLiteral("CREATE FUNCTION sabotage() RETURNS trigger LANGUAGE plpgsql AS "
                                  "'BEGIN INSERT INTO missing VALUES (1); RETURN NEW; END'"));
        db.execute(QStringLiteral("CREATE TRIGGER sabotage BEFORE UPDATE ON 员工职务 FOR EACH ROW "
                                  "EXECUTE FUNCTION sabotage()"));
    } else {
        db.execute(QStringLiteral("CREATE TRIGGER sabotage BEFORE UPDATE ON 员工职务 BEGIN "
                                  "INSERT INTO missing VALUES (1); END"));
    }
}

void EndSabotage(TestDatabase &db)
{
    // PostgreSQL wants the table named when a trigger is dropped, the other engine does not.
    // Afterwards the same entries can be saved.
    db.execute(TestDatabase::onServer() ? QStringLiteral("DROP TRIGGER sabotage ON 员工职务")
                                        : QStringLiteral("DROP TRIGGER sabotage"));
}

// The sabotaged change's failure, in the engine's own number and words.
DbError Sabotaged()
{
    if (TestDatabase::onServer())
        return DbError(ServerStateCode("42P01"), QStringLiteral("relation \"missing\" does not exist"),
                       ServerStateCode("42P01"));
    return DbError(1, QStringLiteral("no such table: main.missing"));
}
// The failure expected while a BookWriteLock is held on the book.
const DbError Busy(5, QStringLiteral("database is locked"));

} // namespace

class TestMaintenanceSettings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and before each row of test data, so every case begins
    // with the recordset closed.
    void init() { ProbeRecordset().close(); }
    void cleanupTestCase() { ProbeRecordset().close(); }

    void atLoad_data()
    {
        QTest::addColumn<MaintenanceSettings::AtLoad>("atLoad");
        QTest::addColumn<QString>("shownAtReopen");
        QTest::addColumn<QString>("shownAfterMove");
        QTest::newRow("open if closed: continues on the row left current, rows as at first opening")
            << MaintenanceSettings::AtLoad::OpenIfClosed << "B" << "A";
        QTest::newRow("reopen: starts at the first row and sees rows stored since")
            << MaintenanceSettings::AtLoad::Reopen << "A" << "B";
    }
    void atLoad()
    {
        QFETCH(MaintenanceSettings::AtLoad, atLoad);
        QFETCH(QString, shownAtReopen);
        QFETCH(QString, shownAfterMove);
        TestDatabase db;
        AddTitles(db, {QStringLiteral("A"), QStringLiteral("B")});
        MessageScript script;
        OpenProbe({.atLoad = atLoad});
        QCOMPARE(Shown(), QStringLiteral("A"));
        Click("CmdMove");
        QCOMPARE(Shown(), QStringLiteral("B"));
        Click("CmdRetrun");
        QVERIFY(!Probe());
        // Stored while no window is open. With OpenIfClosed the recordset still holds only A and
        // B: reopening shows B, and a move wraps to A without reaching C. With Reopen it starts
        // again at A and moves to B.
        AddTitles(db, {QStringLiteral("C")});

        OpenProbe({.atLoad = atLoad});
        QCOMPARE(Shown(), shownAtReopen);
        Click("CmdMove");
        QCOMPARE(Shown(), shownAfterMove);
        VERIFY_MESSAGES(script);
    }

    void withoutAddButton()
    {
        TestDatabase db;
        AddTitles(db, {QStringLiteral("A"), QStringLiteral("B")});
        MessageScript script;
        OpenProbe({.addButton = false});
        QVERIFY(!Control<QPushButton>("CmdAdd"));
        QVERIFY(!Editing());
        Click("CmdEdit");
        QVERIFY(Editing());
        QVERIFY(!Control<QPushButton>("CmdRetrun")->isEnabled());
        QCOMPARE(Control<QPushButton>("CmdSave")->x(), ShownLeft(Control<QPushButton>("CmdSave"), Twips(4440)));
        Enter(QStringLiteral("A2"));
        script.expect(QStringLiteral("数据已被保存"), QStringLiteral("保存成功"));
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QVERIFY(!Editing());
        QVERIFY(Control<QPushButton>("CmdRetrun")->isEnabled());
        QVERIFY(Control<QLineEdit>("TxtValue")->isReadOnly());
        QCOMPARE(Stored(db), QStringList({"A2", "B"}));
        // Saving the change of A moves on to the next row, so B is shown although A2 was just
        // stored.
        QCOMPARE(Shown(), QStringLiteral("B"));
    }

    // A failed check of the window's own, with no tab strip to turn.
    void checkRefusesWithoutTabStrip()
    {
        TestDatabase db;
        AddTitles(db, {QStringLiteral("A")});
        MessageScript script;
        OpenProbe();
        Click("CmdEdit");
        Enter(Rejected);
        // A check of the window's own has a different title from a refusal by the engine, and the
        // entry stays in the box for correction.
        script.expect(CheckRefused, QStringLiteral("验证失败"));
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QVERIFY(Editing());
        QCOMPARE(Shown(), Rejected);
        QCOMPARE(Stored(db), QStringList({"A"}));
    }

    void refusal_data()
    {
        QTest::addColumn<bool>("cancelAfterRefusal");
        QTest::addColumn<bool>("addButton");
        QTest::newRow("addition refused, then cancelled") << true << true;
        QTest::newRow("addition refused, kept pending") << false << true;
        QTest::newRow("change refused, then cancelled") << true << false;
        QTest::newRow("change refused, kept pending") << false << false;
    }
    void refusal()
    {
        QFETCH(bool, cancelAfterRefusal);
        QFETCH(bool, addButton);
        TestDatabase db;
        AddTitles(db, {QStringLiteral("A"), QStringLiteral("B")});
        MessageScript script;
        OpenProbe({.addButton = addButton, .cancelAfterRefusal = cancelAfterRefusal});
        // Without an add button the case edits A, so one flag chooses both the window's shape and
        // the kind of save.
        Click(addButton ? "CmdAdd" : "CmdEdit");
        Enter(QString());
        script.expect(EmptyRefused, QStringLiteral("输入错误"), MessageIcon::Information);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QVERIFY(Editing());
        // The window stays in editing either way. What differs is the recordset, whose pending
        // addition or change is dropped only with cancelAfterRefusal.
        QCOMPARE(ProbeRecordset().editMode() == Recordset::EditMode::None, cancelAfterRefusal);
        QCOMPARE(Stored(db), QStringList({"A", "B"}));

        // The second save must succeed from both states, including the one where the pending edit
        // was cancelled. N is then added after B or takes the place of A, once and not twice.
        Enter(QStringLiteral("N"));
        script.expect(QStringLiteral("数据已被保存"), QStringLiteral("保存成功"));
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(Stored(db), addButton ? QStringList({"A", "B", "N"}) : QStringList({"N", "B"}));
    }

    void afterFailure_data()
    {
        QTest::addColumn<SaveFailurePolicy::AfterFailure>("afterFailure");
        QTest::addColumn<bool>("windowStays");
        QTest::addColumn<bool>("pendingKept");
        QTest::newRow("keep editing") << SaveFailurePolicy::AfterFailure::KeepEditing << true << true;
        QTest::newRow("cancel and keep editing")
            << SaveFailurePolicy::AfterFailure::CancelAndKeepEditing << true << false;
        QTest::newRow("cancel and close") << SaveFailurePolicy::AfterFailure::CancelAndClose << false << false;
    }
    void afterFailure()
    {
        QFETCH(SaveFailurePolicy::AfterFailure, afterFailure);
        QFETCH(bool, windowStays);
        QFETCH(bool, pendingKept);
        TestDatabase db;
        AddTitles(db, {QStringLiteral("A"), QStringLiteral("B")});
        MessageScript script;
        OpenProbe({.addButton = false, .afterFailure = afterFailure});
        SabotageChanges(db);
        Click("CmdEdit");
        Enter(QStringLiteral("A2"));
        script.expect(FailureText(Sabotaged()), QStringLiteral("非法操作"), MessageIcon::Error);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(Stored(db), QStringList({"A", "B"}));
        // Only KeepEditing leaves the change pending in the recordset; both cancelling policies
        // end it, whether or not the window stays.
        QCOMPARE(ProbeRecordset().editMode() == Recordset::EditMode::Editing, pendingKept);
        QCOMPARE(bool(Probe()), windowStays);
        QVERIFY(!db.programEnded());
        if (!windowStays)
            return;
        QVERIFY(Editing());
        QCOMPARE(Shown(), QStringLiteral("A2"));

        // With the trigger gone, the entry still in the box is saved without being typed again,
        // also where the recordset's edit was cancelled.
        EndSabotage(db);
        script.expect(QStringLiteral("数据已被保存"), QStringLiteral("保存成功"));
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(Stored(db), QStringList({"A2", "B"}));
    }

    void busyBookKeepsEntries_data()
    {
        QTest::addColumn<SaveFailurePolicy::AfterFailure>("afterFailure");
        QTest::addColumn<bool>("adding");
        QTest::newRow("addition, window that closes after failures")
            << SaveFailurePolicy::AfterFailure::CancelAndClose << true;
        QTest::newRow("change, window that closes after failures")
            << SaveFailurePolicy::AfterFailure::CancelAndClose << false;
        QTest::newRow("change, window that cancels after failures")
            << SaveFailurePolicy::AfterFailure::CancelAndKeepEditing << false;
        QTest::newRow("addition, window that keeps editing") << SaveFailurePolicy::AfterFailure::KeepEditing << true;
    }
    void busyBookKeepsEntries()
    {
        QFETCH(SaveFailurePolicy::AfterFailure, afterFailure);
        QFETCH(bool, adding);
        TestDatabase db;
        AddTitles(db, {QStringLiteral("A"), QStringLiteral("B")});
        MessageScript script;
        OpenProbe({.afterFailure = afterFailure});
        Click(adding ? "CmdAdd" : "CmdEdit");
        Enter(QStringLiteral("N"));
        {
            // The lock lasts to the end of this block. A busy book is an exception to
            // afterFailure: even under CancelAndClose the window stays open, in editing, with N
            // still in the box.
            BookWriteLock other(db.book());
            script.expect(FailureText(Busy), QStringLiteral("非法操作"), MessageIcon::Error);
            Click("CmdSave");
            VERIFY_MESSAGES(script);
            QVERIFY(Probe());
            QVERIFY(Editing());
            QCOMPARE(Shown(), QStringLiteral("N"));
        }
        QCOMPARE(Stored(db), QStringList({"A", "B"}));

        // The same click succeeds once the lock is released, which shows that the failed attempt
        // left nothing half done.
        script.expect(QStringLiteral("数据已被保存"), QStringLiteral("保存成功"));
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(Stored(db), adding ? QStringList({"A", "B", "N"}) : QStringList({"N", "B"}));
    }

    void busyBookKeepsTheRowAtDelete()
    {
        TestDatabase db;
        AddTitles(db, {QStringLiteral("A"), QStringLiteral("B")});
        MessageScript script;
        OpenProbe();
        {
            BookWriteLock other(db.book());
            // The question comes first and the failure only after the Yes. The row must remain
            // both in the table and on the screen, so that the deletion can be repeated below,
            // where B follows A.
            script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除信息"), MessageAnswer::Yes)
                .expect(FailureText(Busy), QStringLiteral("非法操作"), MessageIcon::Error);
            Click("CmdDel");
            VERIFY_MESSAGES(script);
            QCOMPARE(Shown(), QStringLiteral("A"));
        }
        QCOMPARE(Stored(db), QStringList({"A", "B"}));

        script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除信息"), MessageAnswer::Yes);
        Click("CmdDel");
        VERIFY_MESSAGES(script);
        QCOMPARE(Stored(db), QStringList({"B"}));
        QCOMPARE(Shown(), QStringLiteral("B"));
    }
};

KELVANE_TEST(TestMaintenanceSettings)
#include "tst_MaintenanceSettings.moc"
