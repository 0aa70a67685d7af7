/*
 * Checks when the list tab of a window reads its table, judged by the row count of the list's
 * model. The flags of a data row switch single steps on or off in one fixed sequence: show the
 * list, tick, hide it, add a row, tick again, and at last bring the list to the front. Ticks are
 * fired by hand, so no test waits for the timer's interval.
 */
#include "MessageScript.h"
#include "StoredRows.h"
#include "TaskWindowDriver.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTabWidget>
#include <QTableView>
#include <QTimer>

// The list tab of the two windows that have one, brought to the front at
// the moments that matter around the ticks of Tmr.

using namespace TaskWindowDriver;

namespace {

struct ListWindow {
    const char *window;
    const char *command;
    const char *table;
    const char *tabStrip;
    const char *grid;
};

const QList<ListWindow> &Windows()
{
    static const QList<ListWindow> windows{
        {"FrmRecord", "mnuAddRecord", "员工档案", "SSTRecord", "VSDateRecord"},
        {"FrmCheck", "mnuAddCheck", "考勤信息", "SSTCheck", "VSDataCheck"},
    };
    return windows;
}

// Tab indexes count from 0, so this is the third tab.
constexpr int ListTab = 2;

} // namespace

class TestListTabFront : public QObject {
    Q_OBJECT
private slots:
    void listShownAtOnce_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("ticked");           // the first tick came before the list is brought to the front
        QTest::addColumn<bool>("shownAtFirstTick"); // and found the list in front, which was then hidden again
        QTest::addColumn<bool>("changedWhileHidden");
        QTest::addColumn<int>("rowsWhileHidden");
        QTest::addColumn<int>("rowsInFront");
        for (int i = 0; i < Windows().size(); ++i) {
            const char *name = Windows()[i].window;
            // The last two numbers are the rows expected while hidden and in front. Two rows are
            // stored from the start, yet before the first tick even a list in front stays empty.
            QTest::addRow("%s: before the first tick", name) << i << false << false << false << 0 << 0;
            QTest::addRow("%s: after it while hidden", name) << i << true << false << false << 0 << 2;
            // The list read two rows at the first tick; the third, added while it is hidden, shows
            // up only in front.
            QTest::addRow("%s: after a change while hidden", name) << i << true << true << true << 2 << 3;
            QTest::addRow("%s: with nothing changed", name) << i << true << true << false << 2 << 2;
        }
    }
    void listShownAtOnce()
    {
        QFETCH(int, window);
        QFETCH(bool, ticked);
        QFETCH(bool, shownAtFirstTick);
        QFETCH(bool, changedWhileHidden);
        QFETCH(int, rowsWhileHidden);
        QFETCH(int, rowsInFront);
        const ListWindow &w = Windows()[window];
        TestDatabase db;
        MessageScript script;
        InsertSampleRows(db, QString::fromUtf8(w.table), 1, 2);
        QWidget *frm = OpenTask(QString::fromUtf8(w.command), QString::fromUtf8(w.window));
        auto *tabs = frm->findChild<QTabWidget *>(QString::fromUtf8(w.tabStrip));
        auto *timer = frm->findChild<QTimer *>(QStringLiteral("Tmr"));
        QAbstractItemModel *list = frm->findChild<QTableView *>(QString::fromUtf8(w.grid))->model();
        // Emits the timer's signal by name, since timeout is private to QTimer. The connected
        // slots run before the call returns, as all is in one thread.
        const auto tick = [timer] { QMetaObject::invokeMethod(timer, "timeout"); };

        if (shownAtFirstTick)
            tabs->setCurrentIndex(ListTab);
        if (ticked)
            tick();
        if (shownAtFirstTick)
            tabs->setCurrentIndex(0);
        if (changedWhileHidden)
            InsertSampleRows(db, QString::fromUtf8(w.table), 3, 1);
        if (ticked)
            tick(); // hidden: reads nothing
        // After a change the table holds three rows here, but the hidden list must still have its
        // two.
        QCOMPARE(list->rowCount(), rowsWhileHidden);

        tabs->setCurrentIndex(ListTab);
        // No tick comes between the tab change and this line, so the change itself has to bring
        // the rows.
        QCOMPARE(list->rowCount(), rowsInFront);
        // An empty list has no last row to look at. With three rows, index 2 has to show 员工编号3,
        // which proves the added row was read and stands last.
        if (rowsInFront > 0)
            QCOMPARE(list->index(rowsInFront - 1, 0).data().toString(), QStringLiteral("员工编号%1").arg(rowsInFront));
        VERIFY_MESSAGES(script);
    }
};

KELVANE_TEST(TestListTabFront)
#include "tst_ListTabFront.moc"
