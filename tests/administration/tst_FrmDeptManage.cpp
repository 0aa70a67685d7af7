/*
 * Runs one set of tests over the two tabs of the department window, which edit two one-column
 * lists with the same behaviour but different controls, captions and texts. What differs is kept
 * in a table of TabUnderTest entries; a test fetches the global tab number, looks up its entry
 * with Tab() and passes it to the helpers. The usual path is to store names, open the window on
 * the tab, press buttons, and compare the text box with the rows in the table. Messages have to be
 * put in the script before the click that raises them, and a script left empty states that no
 * message may appear.
 */
#include "MessageScript.h"
#include "TaskWindowDriver.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Typing.h"

#include "platform/Platform.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace TaskWindowDriver;

namespace {

const QString Window = QStringLiteral("FrmDeptManage");

// What the tests need to know of one tab of the family.
struct TabUnderTest {
    // Both the position in the array of Tab() and the page number in the tab widget. The two must
    // stay equal, and the tests also rely on 1 - index being the other tab.
    int index;
    QString caption;
    // Put into the SQL text with arg(), because a table name can't be bound as a parameter.
    QString table;
    QString panel;
    QString label;
    QString labelCaption;
    QString box;
    // Object names, looked up from the whole window. Both tabs live in that window, so the names
    // have to differ between the two entries.
    QString add, edit, remove, move, save, close;
    QStringList captions; // of add, edit, remove, move, save, close
    // The text shown when a blank name is saved; lastRow is the one shown when the only remaining
    // row is to be deleted.
    QString saveRefused;
    QString lastRow;
    QString otherClose; // the other tab's close button
    // A function and not a stored reference, so the recordset is fetched at the moment of the call
    // and the static table holds on to none.
    Recordset &(*list)();
};

// The index isn't checked and must be 0 or 1. The entries are static, so the returned reference
// stays valid across a test.
const TabUnderTest &Tab(int index)
{
    // The values are matched to the fields by position, so a new field has to be added at the same
    // place in both entries. The close buttons cross over: the close of one entry is the
    // otherClose of the other.
    static const TabUnderTest tabs[] = {
        {0, "部门编辑", "部门管理", "Picture1", "LblDeptName", "部门名称：", "TxtDeptName", "CmdAdd", "CmdEdit",
         "CmdDelete", "CmdMove", "CmdSave", "CmdReTurn",
         {"添加(&A)", "编辑(&E)", "删除(&D)", "移动(&M)", "保存(&S)", "返回(&R)"}, "部门不能为空", "至少有一个部门",
         "CmdCancel", [] () -> Recordset & { return ModMain::Rs().DeptList; }},
        {1, "职务编辑", "员工职务", "Picture2", "LblTitleName", "职务名称：", "TxtTitleName", "CmdAdds", "CmdEdits",
         "CmdDel", "CmdMoves", "CmdSaves", "CmdCancel",
         {"添加(&N)", "编辑(&T)", "删除(&K)", "移动(&Z)", "保存(&V)", "取消(&C)"}, "职务不能为空", "至少有一个职务",
         "CmdReTurn", [] () -> Recordset & { return ModMain::Rs().TitleList; }},
    };
    return tabs[index];
}

// Called before the window is opened, so that the names are there when it loads. The order of the
// list becomes the row order that the tests count on.
void StoreNames(TestDatabase &db, const TabUnderTest &tab, const QStringList &names)
{
    for (const QString &name : names)
        db.execute(QStringLiteral("INSERT INTO %1 VALUES (?)").arg(tab.table), {name});
}

// Sorting by rowid gives the order of insertion, so an added name is expected last and a renamed
// one in its old place.
QStringList StoredNames(TestDatabase &db, const TabUnderTest &tab)
{
    QStringList names;
    for (const QVariantList &row : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tab.table)))
        names << row.at(0).toString();
    return names;
}

// Passes on a null window without touching the tabs. The page is chosen on each opening, because a
// new window starts on the first tab.
QWidget *OpenOnTab(const TabUnderTest &tab)
{
    QWidget *window = OpenTask(QStringLiteral("mnuDeptManage"), Window);
    if (window)
        window->findChild<QTabWidget *>(QStringLiteral("SSTDeptManage"))->setCurrentIndex(tab.index);
    return window;
}

QString Shown(QWidget *window, const TabUnderTest &tab)
{
    return TextOf(window, tab.box);
}

// True only if 保存 is visible, the four browse buttons are hidden, the close button is disabled and
// the box can be typed in. A widget counts as visible only while its page is, so the tab asked
// about must be the current one.
bool Editing(QWidget *window, const TabUnderTest &tab)
{
    const bool editing = ButtonOf(window, tab.save)->isVisible();
    // Each browse button must be in the opposite state to 保存. A button equal to it means a
    // half-switched window, which isn't editing either.
    for (const QString &browse : {tab.add, tab.edit, tab.remove, tab.move})
        if (ButtonOf(window, browse)->isVisible() == editing)
            return false;
    if (ButtonOf(window, tab.close)->isEnabled() == editing)
        return false;
    return editing && !window->findChild<QLineEdit *>(tab.box)->isReadOnly();
}

// Not the plain opposite of Editing(): it asks for its own signs, so a mixed state, such as 保存 and
// 移动 visible together, fails both checks.
bool Browsing(QWidget *window, const TabUnderTest &tab)
{
    return !ButtonOf(window, tab.save)->isVisible() && ButtonOf(window, tab.move)->isVisible()
        && ButtonOf(window, tab.close)->isEnabled() && window->findChild<QLineEdit *>(tab.box)->isReadOnly();
}

// Like the two helpers below, this only queues an expectation and presses nothing; the calls have
// to be in the order in which the messages will appear.
void Saved(MessageScript &script)
{
    script.expect(QStringLiteral("数据已保存"), QStringLiteral("保存成功"));
}

void Refused(MessageScript &script, const QString &text)
{
    script.expect(text, QStringLiteral("验证错误"));
}

// The title is 删除部门 on both tabs, so it's no field of TabUnderTest.
void DeleteQuestion(MessageScript &script, MessageAnswer answer)
{
    script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除部门"), answer);
}

} // namespace

// Every test runs once per tab of the family.
class TestFrmDeptManage : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each slot once for every row of this global table, multiplied by the rows of
    // the slot's own table: deleteStepsOn has three cases and so runs six times.
    void initTestCase_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("departments") << 0;
        QTest::newRow("job titles") << 1;
    }

    void windowAsDesigned()
    {
        TestDatabase db;
        QWidget *window = OpenTask(QStringLiteral("mnuDeptManage"), Window);
        QVERIFY(window);
        QCOMPARE(window->parentWidget()->size(), QSize(Twips(5055), Twips(3645)));
        Frmmdimain *main = ModMain::MainWindow();
        QCOMPARE(main->taskFrame(Window)->pos(), QPoint(main->width() / 4, main->height() / 6));
        QCOMPARE(window->windowTitle(), QStringLiteral("部门管理"));
        // The frame has no close button in its title bar, so the tests leave the window by a
        // button of a tab or by the menu command.
        QVERIFY(!(ModMain::MainWindow()->taskFrame(Window)->windowFlags() & Qt::WindowCloseButtonHint));
        auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("SSTDeptManage"));
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->currentIndex(), 0);
    }

    void tabAsDesigned()
    {
        QFETCH_GLOBAL(int, tab);
        const TabUnderTest &t = Tab(tab);
        TestDatabase db;
        StoreNames(db, t, {QStringLiteral("甲")});
        QWidget *window = OpenOnTab(t);
        auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("SSTDeptManage"));
        QCOMPARE(tabs->tabText(t.index), t.caption);
        // The search narrows from page to panel to control, so a control placed on the wrong tab
        // or outside its panel isn't found.
        QWidget *page = tabs->widget(t.index);
        QWidget *panel = page->findChild<QWidget *>(t.panel);
        QVERIFY(panel);
        QCOMPARE(panel->findChild<QLabel *>(t.label)->text(), t.labelCaption);
        auto *box = panel->findChild<QLineEdit *>(t.box);
        QCOMPARE(box->maxLength(), 20);
        QCOMPARE(box->text(), QStringLiteral("甲"));
        // The order must match that of captions, since the two lists are compared by index.
        const QStringList buttons{t.add, t.edit, t.remove, t.move, t.save, t.close};
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(page->findChild<QPushButton *>(buttons[i])->text(), t.captions[i]);
        // 保存 and 移动 occupy the same place, so at most one of them may be visible at a time; the
        // check for browsing below confirms which.
        QCOMPARE(ButtonOf(window, t.save)->geometry(), ButtonOf(window, t.move)->geometry());
        QVERIFY(Browsing(window, t));
    }

    void moveWrapsAround()
    {
        QFETCH_GLOBAL(int, tab);
        const TabUnderTest &t = Tab(tab);
        TestDatabase db;
        StoreNames(db, t, {"一", "二", "三"});
        QWidget *window = OpenOnTab(t);
        MessageScript script;
        // Starts with the text before any press, so three presses over three rows give four
        // entries, and the fourth proves the step from the last row back to the first.
        QStringList shown{Shown(window, t)};
        for (int press = 0; press < 3; ++press) {
            Click(window, t.move);
            shown << Shown(window, t);
        }
        VERIFY_MESSAGES(script);
        QCOMPARE(shown, (QStringList{"一", "二", "三", "一"}));
    }

    void addSavesAfterEmptyNameRefusal()
    {
        QFETCH_GLOBAL(int, tab);
        const TabUnderTest &t = Tab(tab);
        TestDatabase db;
        StoreNames(db, t, {"一"});
        QWidget *window = OpenOnTab(t);
        MessageScript script;
        Click(window, t.add);
        QCOMPARE(Shown(window, t), QString());
        QVERIFY(Editing(window, t));

        Refused(script, t.saveRefused);
        // Three blanks must count as no name at all, so the text is judged without its surrounding
        // blanks.
        Enter(window, t.box, QStringLiteral("   "));
        Click(window, t.save);
        VERIFY_MESSAGES(script);
        // A refusal keeps the window in editing and stores nothing, so the user can go on with the
        // same addition.
        QVERIFY(Editing(window, t));
        QCOMPARE(StoredNames(db, t), QStringList{"一"});

        Click(window, t.close); // disabled while editing
        QVERIFY(TaskLoaded(Window));

        Saved(script);
        // The blanks around the name must be gone from the stored row, as the comparison below
        // expects 新名 alone.
        Enter(window, t.box, QStringLiteral(" 新名 "));
        Click(window, t.save);
        VERIFY_MESSAGES(script);
        QVERIFY(Browsing(window, t));
        QCOMPARE(StoredNames(db, t), (QStringList{"一", "新名"}));

        // After a save the added row is the current one. It is also the last, so a single press
        // wraps round to 一; had the position stayed on 一, the press would show 新名.
        Click(window, t.move);
        QCOMPARE(Shown(window, t), QStringLiteral("一"));
    }

    void editRenamesCurrentRow()
    {
        QFETCH_GLOBAL(int, tab);
        const TabUnderTest &t = Tab(tab);
        TestDatabase db;
        StoreNames(db, t, {"一", "二"});
        QWidget *window = OpenOnTab(t);
        MessageScript script;
        // Moves off the first row, so that a rename hitting the first row instead of the current
        // one would show up.
        Click(window, t.move);
        Click(window, t.edit);
        QVERIFY(Editing(window, t));
        QCOMPARE(Shown(window, t), QStringLiteral("二"));

        Refused(script, t.saveRefused);
        Enter(window, t.box, QString());
        Click(window, t.save);
        // Queued after the refused click but checked together with it: the one check at the end
        // covers both messages.
        Saved(script);
        Enter(window, t.box, QStringLiteral("改名"));
        Click(window, t.save);
        VERIFY_MESSAGES(script);
        QVERIFY(Browsing(window, t));
        QCOMPARE(StoredNames(db, t), (QStringList{"一", "改名"}));
    }

    void deleteStepsOn_data()
    {
        QTest::addColumn<int>("moves"); // presses of 移动 before 删除
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("remaining");
        const QStringList all{"一", "二", "三"};
        // After a deletion the next row becomes current: one press leads to 二, and removing it
        // shows 三.
        QTest::newRow("middle row") << 1 << MessageAnswer::Yes << "三" << QStringList{"一", "三"};
        // Two presses lead to 三. No row follows it, so the deletion wraps round to 一.
        QTest::newRow("final row") << 2 << MessageAnswer::Yes << "一" << QStringList{"一", "二"};
        // The answer No leaves both the rows and the current position alone.
        QTest::newRow("answered No") << 1 << MessageAnswer::No << "二" << all;
    }
    void deleteStepsOn()
    {
        QFETCH_GLOBAL(int, tab);
        QFETCH(int, moves);
        QFETCH(MessageAnswer, answer);
        QFETCH(QString, shown);
        QFETCH(QStringList, remaining);
        const TabUnderTest &t = Tab(tab);
        TestDatabase db;
        StoreNames(db, t, {"一", "二", "三"});
        QWidget *window = OpenOnTab(t);
        for (int press = 0; press < moves; ++press)
            Click(window, t.move);
        MessageScript script;
        DeleteQuestion(script, answer);
        Click(window, t.remove);
        VERIFY_MESSAGES(script);
        QCOMPARE(Shown(window, t), shown);
        QCOMPARE(StoredNames(db, t), remaining);
        Click(window, t.move);
        // The row after the shown one, wrapping at the end. For the middle row, 三 has index 1 in
        // {一, 三}, and (1 + 1) % 2 = 0 gives 一. This proves that the list itself stands where the
        // box says.
        QCOMPARE(Shown(window, t), remaining.at((remaining.indexOf(shown) + 1) % remaining.size()));
    }

    void lastRowCannotGo()
    {
        QFETCH_GLOBAL(int, tab);
        const TabUnderTest &t = Tab(tab);
        TestDatabase db;
        StoreNames(db, t, {"一", "二"});
        QWidget *window = OpenOnTab(t);
        MessageScript script;
        DeleteQuestion(script, MessageAnswer::Yes);
        DeleteQuestion(script, MessageAnswer::Yes);
        // The refusal comes only after the second question is answered with Yes. The first
        // deletion removes 一, which leaves 二 as the row that can't go.
        Refused(script, t.lastRow);
        Click(window, t.remove);
        Click(window, t.remove);
        VERIFY_MESSAGES(script);
        QCOMPARE(StoredNames(db, t), QStringList{"二"});
        QCOMPARE(Shown(window, t), QStringLiteral("二"));
        QVERIFY(Browsing(window, t));
    }

    void closingWhileEditingStoresNothing_data()
    {
        QTest::addColumn<bool>("adding");     // 添加, else 编辑
        QTest::addColumn<QString>("typed");   // then saved if blank, to leave a pending change
        QTest::addColumn<bool>("byOtherTab"); // closed by the other tab's close button, else 关闭窗口
        QTest::newRow("addition, other tab's close") << true << "新名" << true;
        // A blank name makes the test press 保存 and meet the refusal first, so the window is closed
        // with a change that was begun but never accepted.
        QTest::newRow("refused addition, 关闭窗口") << true << " " << false;
        QTest::newRow("refused change, 关闭窗口") << false << "" << false;
    }
    void closingWhileEditingStoresNothing()
    {
        QFETCH_GLOBAL(int, tab);
        QFETCH(bool, adding);
        QFETCH(QString, typed);
        QFETCH(bool, byOtherTab);
        const TabUnderTest &t = Tab(tab);
        TestDatabase db;
        StoreNames(db, t, {"一", "二"});
        QWidget *window = OpenOnTab(t);
        MessageScript script;
        // Moves to 二 so that the reopened window can show whether the position survived the
        // abandoned change.
        Click(window, t.move);
        Click(window, adding ? t.add : t.edit);
        Enter(window, t.box, typed);
        if (typed.trimmed().isEmpty()) {
            Refused(script, t.saveRefused);
            Click(window, t.save);
        }
        if (byOtherTab) {
            // This tab's own close button is disabled while editing, but the other tab's isn't;
            // its page is brought to the front before the click.
            window->findChild<QTabWidget *>(QStringLiteral("SSTDeptManage"))->setCurrentIndex(1 - t.index);
            Click(window, t.otherClose);
        } else {
            ModMain::MainWindow()->command(QStringLiteral("mnuClose"))->trigger();
        }
        VERIFY_MESSAGES(script);
        QVERIFY(!TaskLoaded(Window));
        QCOMPARE(StoredNames(db, t), (QStringList{"一", "二"}));
        // The recordset outlives the window, so an addition or change still pending there would
        // carry over into the next opening.
        QCOMPARE(t.list().editMode(), Recordset::EditMode::None);

        window = OpenOnTab(t);
        // An abandoned addition must also return to the row that was current before 添加 was
        // pressed.
        QCOMPARE(Shown(window, t), QStringLiteral("二"));
        QVERIFY(Browsing(window, t));
    }

    void reopeningShowsRowLeftCurrent()
    {
        QFETCH_GLOBAL(int, tab);
        const TabUnderTest &t = Tab(tab);
        // The other list is filled too, but its button is never pressed, which shows that each
        // list keeps its own position.
        const TabUnderTest &other = Tab(1 - tab);
        TestDatabase db;
        StoreNames(db, t, {"一", "二", "三"});
        StoreNames(db, other, {"甲", "乙"});
        QWidget *window = OpenOnTab(t);
        MessageScript script;
        Click(window, t.move);
        Click(window, t.move);
        Click(window, t.close);
        QVERIFY(!TaskLoaded(Window));

        window = OpenOnTab(t);
        QCOMPARE(Shown(window, t), QStringLiteral("三"));
        QCOMPARE(Shown(window, other), QStringLiteral("甲"));
        // Proves that the position was kept and not just the text: from 三, the next row is the
        // first.
        Click(window, t.move);
        VERIFY_MESSAGES(script);
        QCOMPARE(Shown(window, t), QStringLiteral("一"));
    }

    // On an empty list 编辑, 删除 and 移动 do nothing; 添加 and 保存 work.
    void emptyList()
    {
        QFETCH_GLOBAL(int, tab);
        const TabUnderTest &t = Tab(tab);
        TestDatabase db;
        QWidget *window = OpenOnTab(t);
        QCOMPARE(Shown(window, t), QString());
        MessageScript script;
        // On each of the three presses the window must stay in browsing, with the box empty and no
        // message; the button's name is printed if one of them fails.
        for (const QString &button : {t.edit, t.remove, t.move}) {
            Click(window, button);
            QVERIFY2(Browsing(window, t), qPrintable(button));
            QCOMPARE(Shown(window, t), QString());
        }
        VERIFY_MESSAGES(script);
        QCOMPARE(StoredNames(db, t), QStringList());

        Saved(script);
        Click(window, t.add);
        Enter(window, t.box, QStringLiteral("首个"));
        Click(window, t.save);
        // With a single row, the next row is the row itself, so the box must keep its text.
        Click(window, t.move);
        VERIFY_MESSAGES(script);
        QCOMPARE(StoredNames(db, t), QStringList{"首个"});
        QCOMPARE(Shown(window, t), QStringLiteral("首个"));
    }

    void missingTableIsReported()
    {
        QFETCH_GLOBAL(int, tab);
        const TabUnderTest &t = Tab(tab);
        TestDatabase db;
        // Dropped after the database is set up and before the window opens, so that loading the
        // list is what fails.
        db.execute(QStringLiteral("DROP TABLE %1").arg(t.table));
        MessageScript script;
        script.expect(QStringLiteral("错误描述：no such table: %1\r\n错误代码：1").arg(t.table), QStringLiteral("非法操作"),
                      MessageIcon::Error);
        // The returned window isn't used: the load is expected to fail, which the checks below
        // confirm together with the program still running.
        OpenTask(QStringLiteral("mnuDeptManage"), Window);
        VERIFY_MESSAGES(script);
        QVERIFY(!TaskLoaded(Window));
        QVERIFY(!db.programEnded());
    }
};

KELVANE_TEST(TestFrmDeptManage)
#include "tst_FrmDeptManage.moc"
