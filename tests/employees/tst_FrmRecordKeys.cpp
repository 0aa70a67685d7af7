/*
 * Drives the employee window by keyboard alone and checks where the focus goes and which buttons
 * fire. The Tab tests walk the focus chain through TabChain and compare the visited names, in
 * order, with the expected list. The Enter tests record button presses while a key goes to the
 * focused control, and one follows a press through to the row shown.
 */
#include "Keyboard.h"
#include "RecordWindow.h"
#include "TestRegistry.h"

#include <QApplication>

using namespace RecordWindow;

namespace {

// From the page's first field, the controls Tab reaches until it leaves the
// page's fields (at most `limit` presses).
QStringList TabChain(const char *first, const QStringList &fields, int limit)
{
    // The first field goes on the list before any key press, so the result has at least one name
    // even if Tab fails at once.
    FocusOn(Control(first));
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < limit; ++i) {
        if (!PressAtFocus(Qt::Key_Tab))
            break;
        const QString name = QApplication::focusWidget()->objectName();
        // A control outside the list ends the walk and is not recorded, so the result holds page
        // fields alone.
        if (!fields.contains(name))
            break;
        visited << name;
    }
    return visited;
}

} // namespace

// The employee window keeps the program's Tab and Enter conventions.
class TestFrmRecordKeys : public QObject {
    Q_OBJECT
private slots:
    // Each field once, a date picker with a single press.
    void tabVisitsEachFieldOnce_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QStringList>("fields");
        // The order matters as well as the names, because the whole list is compared with the
        // order in which Tab arrives.
        const QStringList first{"TxtCode",     "TxtName",          "CmbSex",      "TxtPlace",   "DTPBrithday",
                                "TxtEdu",      "TxtSubject",       "TxtIDCard",   "CmbMarrageState", "TxtPolity",
                                "TxtTel",      "TxtPostCode",      "TxtEmail",    "TxtAddress", "DTPInCompanyDate",
                                "DTPRiceDate", "TxtBranch",        "DTPInBranchDate", "TxtTiltle", "DTPTitleDate"};
        const QStringList second{"TxtForID", "TxtForTitle", "DTPForInToWork", "comPb", "TxtForUnit", "TxtWork", "TxtBeiZhu"};
        QTest::newRow("basic page, browsing") << 0 << false << first;
        QTest::newRow("basic page, editing") << 0 << true << first;
        QTest::newRow("other page, editing") << 1 << true << second;
    }
    void tabVisitsEachFieldOnce()
    {
        QFETCH(int, page);
        QFETCH(bool, editing);
        QFETCH(QStringList, fields);
        TestDatabase db;
        AddEmployees(db, 2);
        Open();
        if (editing)
            Click("CmdEdit");
        Control<QTabWidget>("SSTRecord")->setCurrentIndex(page);
        // The limit is well above the number of fields, 60 presses for 20 fields and 21 for 7. A
        // picker that needed several presses would therefore appear several times and fail the
        // comparison, instead of being hidden by a walk cut short.
        const QStringList visited = TabChain(fields.first().toLatin1().constData(), fields, 3 * fields.size());
        QCOMPARE(visited, fields);
    }

    void tabBackLeavesADatePicker()
    {
        TestDatabase db;
        AddEmployees(db, 1);
        Open();
        FocusOn(Control("DTPBrithday"));
        // A single press must leave the picker altogether and reach TxtPlace, the field before it
        // in the Tab order, rather than move between the parts of the date.
        QVERIFY(PressAtFocus(Qt::Key_Backtab));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("TxtPlace"));
    }

    // The window has no default button: Enter presses a focused button and
    // does nothing elsewhere.
    void enterPresses_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("pressed");
        QTest::newRow("on 添加") << false << "CmdAdd" << QStringList{"CmdAdd"};
        QTest::newRow("on 修改") << false << "CmdEdit" << QStringList{"CmdEdit"};
        QTest::newRow("on 删除") << false << "CmdDel" << QStringList{"CmdDel"};
        QTest::newRow("on 移动") << false << "CmdMove" << QStringList{"CmdMove"};
        QTest::newRow("on 返回") << false << "CmdRetrun" << QStringList{"CmdRetrun"};
        QTest::newRow("on 保存") << true << "CmdSave" << QStringList{"CmdSave"};
        // An empty list means that Enter in a field must not set off any button, such as the one
        // that saves.
        QTest::newRow("in a text box") << true << "TxtName" << QStringList{};
        QTest::newRow("in a date picker") << true << "DTPBrithday" << QStringList{};
    }
    void enterPresses()
    {
        QFETCH(bool, editing);
        QFETCH(QString, focus);
        QFETCH(QStringList, pressed);
        TestDatabase db;
        AddEmployees(db, 2);
        QWidget *window = Open();
        if (editing)
            Click("CmdEdit");
        // Both helpers are set up before the key press: a pressed button may bring up a message,
        // which has to be answered for the test to go on, and the press itself has to be recorded.
        const AnyMessageAnswered answers;
        const ButtonPresses presses(window);
        FocusOn(window->findChild<QWidget *>(focus));
        QVERIFY(PressAtFocus(Qt::Key_Return));
        QCOMPARE(presses.pressed(), pressed);
    }

    void moveByEnterShowsTheNextRow()
    {
        TestDatabase db;
        AddEmployees(db, 2);
        Open();
        QCOMPARE(Shown("TxtCode"), QStringLiteral("E1"));
        FocusOn(Control("CmdMove"));
        // Qt tells the keypad's Enter apart from the main Return key, which enterPresses sends, so
        // it needs its own check.
        QVERIFY(PressAtFocus(Qt::Key_Enter, Qt::KeypadModifier));
        QCOMPARE(Shown("TxtCode"), QStringLiteral("E2"));
    }
};

KELVANE_TEST(TestFrmRecordKeys)
#include "tst_FrmRecordKeys.moc"
