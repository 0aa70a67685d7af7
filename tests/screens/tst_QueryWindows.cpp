/*
 * Opens the query windows one by one and compares what they show with literal expectations.
 * Looks() holds those literals and Windows() the designs; a test row carries just an index into
 * both, so the two lists have to keep the same order. A test sets up a TestDatabase and a
 * MessageScript before it opens a window, then reads the controls by object name. The last test
 * goes through the main window's commands instead, and also covers a window that has no entry in
 * Looks().
 */
#include "MessageScript.h"
#include "QueryWindow.h"
#include "TestRegistry.h"

#include "platform/Platform.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace QueryWindow;

namespace {

// What one window must look like when opened. The strings are UTF-8 bytes, so captions go through
// fromUtf8 before they are compared.
struct Look {
    const char *window;
    const char *caption;
    // Size of the MDI frame, not of the window inside it; width and height are converted by
    // Twips() separately.
    QSize twips;
    // Integer division: in a main window 1000 wide, 4 puts the frame at 250 and 5 at 200.
    int leftDivisor; // left = main width / this
    int topDivisor;  // top = main height / this; 0: top 0
    const char *close;
    const char *closeCaption;
    QStringList boxes; // "name=caption" in the order code, name, date
    QDate opening;     // the date pickers' day at opening; invalid: none
};

// Entry n is checked against Windows()[n]; an entry inserted without its counterpart at the same
// place would compare one window with another's design. The list is built on the first call and
// kept, so references into it stay valid.
const QList<Look> &Looks()
{
    static const QList<Look> looks{
        {"FrmQueryRecord", "查询员工信息", {6255, 4920}, 4, 20, "CmdRetrun", "返回(&R)",
         {"ChkCode=按编号查询：", "ChkName=按姓名查询：", "ChKDate=进公司日期："}, QDate(2004, 12, 5)},
        {"FrmQueryCheck", "查询员工考勤", {6615, 5550}, 5, 0, "CmdClose", "关闭(&C)",
         {"ChkCode=按员工编号：", "ChkName=员工姓名：", "ChkDate=按日期查询："}, QDate()},
        {"FrmQueryComment", "查询工作评价", {6615, 5055}, 5, 0, "CmdClose", "关闭(&C)",
         {"ChkCode=按员工编号：", "ChkName=员工姓名："}, QDate()},
        {"FrmQueryMove", "查询员工请假", {6630, 5550}, 5, 0, "CmdClose", "关闭(&C)",
         {"ChkCode=员工编号：", "ChkName=员工姓名：", "ChkDate=起始时间："}, QDate(2004, 12, 6)},
        {"FrmQueryPay", "员工工资查询", {6615, 5175}, 5, 20, "CmdClose", "关闭(&C)",
         {"ChkCode=员工编号：", "ChkName=员工姓名：", "ChkDate=计发时间："}, QDate(2004, 12, 6)},
    };
    return looks;
}

// A row is named after the window but holds its index, so a test can look up both the expectation
// and the design.
void LookRows()
{
    QTest::addColumn<int>("window");
    for (int window = 0; window < Looks().size(); ++window)
        QTest::newRow(Looks()[window].window) << window;
}

// findChildren searches all levels below the window, so labels nested in other widgets are found
// too.
QStringList LabelTexts()
{
    QStringList texts;
    for (QLabel *label : Window()->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

} // namespace

class TestQueryWindows : public QObject {
    Q_OBJECT
private slots:
    void windowAsDesigned_data() { LookRows(); }
    void windowAsDesigned()
    {
        QFETCH(int, window);
        const Look &look = Looks()[window];
        TestDatabase db;
        MessageScript script;
        QWidget *shown = Open(Windows()[window]);
        QVERIFY(shown);
        QCOMPARE(shown->windowTitle(), QString::fromUtf8(look.caption));
        // The parent widget is the frame in the MDI area: size, place and title bar buttons are
        // read from it, the caption from the window itself.
        QCOMPARE(shown->parentWidget()->size(), QSize(Twips(look.twips.width()), Twips(look.twips.height())));
        const QWidget *main = ModMain::MainWindow();
        // A divisor of 0 must not reach the division. With 20, a main window 800 high gives a top
        // of 40.
        const QPoint at(main->width() / look.leftDivisor, look.topDivisor ? main->height() / look.topDivisor : 0);
        QCOMPARE(shown->parentWidget()->pos(), at);
        const Qt::WindowFlags flags = shown->parentWidget()->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        QStringList boxes;
        // Object names are case-sensitive and one window spells its date box ChKDate, so both
        // spellings are tried. A name the window lacks is skipped: FrmQueryComment ends up with
        // two entries, the others with three.
        for (const char *name : {"ChkCode", "ChkName", "ChkDate", "ChKDate"})
            if (auto *box = Control<QCheckBox>(name))
                boxes << QLatin1String(name) + u'=' + box->text();
        QCOMPARE(boxes, look.boxes);
        QCOMPARE(Control<QPushButton>("CmdQuery")->text(), QStringLiteral("查询(&Q)"));
        QVERIFY(Control<QPushButton>("CmdQuery")->isDefault());
        QCOMPARE(Control<QPushButton>(look.close)->text(), QString::fromUtf8(look.closeCaption));
        QCOMPARE(Control<QLabel>("LblCountText")->text(), QStringLiteral("当前查询记录共："));
        QCOMPARE(Control<QLabel>("LblCountUnit")->text(), QStringLiteral("条"));
        QVERIFY(Control<QTableView>(Windows()[window].grid));
        // An opening day goes with a pair of date pickers, so the word between them must be there;
        // the word in front is expected only where the code has a picker too.
        if (look.opening.isValid())
            QVERIFY(LabelTexts().contains(QStringLiteral("到")));
        if (Windows()[window].picker && look.opening.isValid())
            QVERIFY(LabelTexts().contains(QStringLiteral("从")));
    }

    void openingState_data() { LookRows(); }
    void openingState()
    {
        QFETCH(int, window);
        const Look &look = Looks()[window];
        TestDatabase db;
        MessageScript script;
        // Filled before the window opens, so that the empty count and grid below tell that opening
        // runs no query, not that there was nothing to find.
        FillBook(db, Windows()[window]);
        Open(Windows()[window]);
        for (const char *name : {"ChkCode", "ChkName", "ChkDate", "ChKDate"})
            if (auto *box = Control<QCheckBox>(name))
                QVERIFY2(!box->isChecked(), name);
        QCOMPARE(FieldText(Windows()[window].picker ? "CmbCode" : "TxtCode"), QString());
        QCOMPARE(FieldText("TxtName"), QString());
        // Before a query the count is blank, not 0.
        QCOMPARE(Count(), QString());
        QCOMPARE(GridModel()->rowCount(), 0);
        if (look.opening.isValid()) {
            QCOMPARE(Control<QDateEdit>("DTPFromDate")->date(), look.opening);
            QCOMPARE(Control<QDateEdit>("DTPToDate")->date(), look.opening);
        }
    }

    void inputs_data() { LookRows(); }
    void inputs()
    {
        QFETCH(int, window);
        const Design &design = Windows()[window];
        TestDatabase db;
        MessageScript script;
        Open(design);
        auto *name = Control<QLineEdit>("TxtName");
        // Where the code is picked, the name cannot be typed; where it is typed, both fields stop
        // at 10 characters. The code control of the other kind must not exist.
        QCOMPARE(name->isReadOnly(), design.picker);
        if (!design.picker) {
            QCOMPARE(Control<QLineEdit>("TxtCode")->maxLength(), 10);
            QCOMPARE(name->maxLength(), 10);
            QVERIFY(!Control("CmbCode"));
        } else {
            QVERIFY(Control<QComboBox>("CmbCode")->isEnabled());
            QVERIFY(!Control("TxtCode"));
        }
        if (design.dates == DateKind::YearMonth) {
            QCOMPARE(Control<QLineEdit>("TxtYear")->maxLength(), 4);
            auto *month = Control<QComboBox>("CmbMonth");
            // A fixed list of two-digit months; index -1 means that none is chosen, so January is
            // not preselected.
            QVERIFY(!month->isEditable());
            QStringList items;
            for (int i = 0; i < month->count(); ++i)
                items << month->itemText(i);
            QCOMPARE(items, QStringList({"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}));
            QCOMPARE(month->currentIndex(), -1);
        }
    }

    // Tab goes through the criteria, then the buttons, then the grid.
    void tabOrder_data() { LookRows(); }
    void tabOrder()
    {
        QFETCH(int, window);
        const Design &design = Windows()[window];
        TestDatabase db;
        MessageScript script;
        QWidget *shown = Open(design);
        // In the order wanted. TxtCode and CmbCode are both listed because a window has just one
        // of them.
        const QStringList named{"ChkCode", "TxtCode", "CmbCode", "ChkName", "TxtName", "CmdQuery",
                                QLatin1String(Looks()[window].close), QLatin1String(design.grid)};
        QStringList order;
        // The focus chain is a ring, so the walk ends when it comes back to the window. It also
        // holds widgets outside the list, which are passed over.
        for (QWidget *next = shown->nextInFocusChain(); next != shown; next = next->nextInFocusChain())
            if (named.contains(next->objectName()) && !order.contains(next->objectName()))
                order << next->objectName();
        QStringList expected;
        // Names this window lacks drop out: with a code picker, CmbCode stays and TxtCode goes.
        for (const QString &name : named)
            if (shown->findChild<QWidget *>(name))
                expected << name;
        QCOMPARE(order, expected);
    }

    void closeButtonUnloads_data() { LookRows(); }
    void closeButtonUnloads()
    {
        QFETCH(int, window);
        TestDatabase db;
        MessageScript script;
        Open(Windows()[window]);
        Click(Looks()[window].close);
        QVERIFY(!Window());
    }

    void commandsOpenTheirWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        const QList<std::pair<const char *, const char *>> wiring{
            {"mnuQueryRecord", "FrmQueryRecord"},   {"mnuFindRecord", "FrmQueryRecord"},
            {"查询排班", "FrmQueryPB"},             {"mnuQueryCheck", "FrmQueryCheck"},
            {"mnuFindCheck", "FrmQueryCheck"},      {"mnuQueryComment", "FrmQueryComment"},
            {"mnuFindComment", "FrmQueryComment"},  {"mnuQueryMove", "FrmQueryMove"},
            {"mnuFindMove", "FrmQueryMove"},        {"mnuQueryPay", "FrmQueryPay"},
            {"mnuFindPay", "FrmQueryPay"},
        };
        // One command has a Chinese name, so the names are decoded as UTF-8 before the lookup.
        for (const auto &[command, window] : wiring)
            QTest::newRow(command) << QString::fromUtf8(command) << QString::fromUtf8(window);
    }
    void commandsOpenTheirWindow()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        TestDatabase db;
        MessageScript script;
        Frmmdimain *main = ModMain::MainWindow();
        main->show();
        main->command(command)->trigger();
        QMdiSubWindow *frame = main->taskFrame(window);
        QVERIFY(frame);
        // A second trigger must reuse the open frame, so the MDI area still holds one subwindow.
        main->command(command)->trigger();
        QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this .cpp.
KELVANE_TEST(TestQueryWindows)
#include "tst_QueryWindows.moc"
