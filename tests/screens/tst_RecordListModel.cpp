/*
 * Tests lists that read their rows from the database in chunks, as cells are asked for. A
 * GridSource finds rows by position, a RecordListModel or RecordGrid shows them, and a
 * BoundListModel fills a combo box. Most tests show a source, change the book through the test's
 * or another connection, and compare cells with plain SQL results: until a refresh, the rows must
 * stay as they were. Tests with a window fire its timer by hand and, where a count runs on another
 * thread, may hold that work back to fix the order of events.
 */
#include "MessageScript.h"
#include "RecordWindow.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/Recordset.h"
#include "platform/Statement.h"
#include "screens/BoundListModel.h"
#include "screens/Fields.h"
#include "screens/GridSource.h"
#include "screens/LockableComboBox.h"
#include "screens/RecordGrid.h"
#include "screens/RecordListModel.h"
#include "screens/RowCache.h"
#include "shell/ModMain.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <thread>

namespace {

const QString Departments = QStringLiteral("部门管理");
const QString DepartmentName = QStringLiteral("部门名称");

// Departments D0000 ... in rowid order (rowid = number + 1).
void AddDepartments(TestDatabase &db, int count)
{
    // The recursion yields 0 to count - 1; the first SELECT has no condition, so count must be at
    // least 1. Three zeros go in front and the last four characters are kept: 7 becomes 0007, and
    // 1234 becomes 0001234, then 1234. Numbers of five digits would lose their first one, so count
    // must not pass 10000.
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                              "INSERT INTO 部门管理 SELECT 'D' || substr('000' || i, length('000' || i) - 3) FROM n"),
               {count});
}

// An invalid index gives an invalid QVariant and so an empty string. An empty result can therefore
// mean a cell without a value, a row outside the list or a row that could not be read; tests that
// expect one have to know which.
QString Cell(const QAbstractItemModel &model, int row, int column = 0)
{
    return model.index(row, column).data().toString();
}

// Runs SQL on a connection other than the program's, as another program would.
void ExecuteElsewhere(TestDatabase &db, const QString &sql)
{
    // Opened for this one statement and closed when the function returns, so nothing of it lingers
    // while the test reads on.
    Connection other;
    other.open(db.book());
    other.execute(sql);
}

// Counts the paintings of a widget.
class PaintCounter : public QObject {
public:
    // Watches the widget it is given and nothing below it. For a grid that has to be the viewport,
    // since a scroll area draws its rows there.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    // Returning false passes the event on, so the widget still paints as usual while it is being
    // counted.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// What the list's window does while its count is held back: a tick, the
// list hidden, a refresh or the window closed (an empty step: nothing).
void WhileTheCountIsOut(const QString &meanwhile, QTabWidget *tabs)
{
    using namespace RecordWindow;
    // The timer's signal is raised by name and its slots run within this call, so no test waits
    // for the interval. A word not listed here falls through and does nothing, which the rows with
    // an empty step rely on.
    if (meanwhile == QLatin1String("tick"))
        QMetaObject::invokeMethod(Control<QTimer>("Tmr"), "timeout");
    else if (meanwhile == QLatin1String("hide"))
        tabs->setCurrentIndex(0);
    else if (meanwhile == QLatin1String("refresh"))
        Control<QPushButton>("CmdRefresh")->click();
    else if (meanwhile == QLatin1String("close"))
        Control<QPushButton>("CmdRetrun")->click();
}

// Lets the held count run and answer; the list then holds `rowsAfter` rows,
// the last `lastCode`, or (rowsAfter < 0) the window is gone.
void AnswerTheCount(const std::function<void()> &count, const QPointer<RecordGrid> &grid, QTabWidget *tabs,
                    int rowsAfter, const QString &lastCode)
{
    // A closed window may be waiting in deleteLater. It is destroyed here, before the count runs,
    // so that the answer meets a grid that is already gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The count runs on a real second thread, as it would in the program, but is joined at once:
    // by the next line it has finished and the outcome no longer depends on timing.
    std::thread(count).join();
    QCoreApplication::processEvents(); // the answer, posted before the thread ended
    if (rowsAfter < 0) {
        QVERIFY(!grid);
    } else {
        // Brings the list back to the front for the case that hid it; in the others the tab is
        // already current. The last row is then looked up at rowsAfter - 1, so rowsAfter must be
        // negative or at least 1.
        tabs->setCurrentIndex(2);
        QVERIFY(!grid->counting());
        QCOMPARE(grid->model()->rowCount(), rowsAfter);
        QCOMPARE(grid->model()->index(rowsAfter - 1, 0).data().toString(), lastCode);
    }
}

} // namespace

// Each test declares its TestDatabase before the models, pickers and grids that read from it.
// Locals are destroyed in reverse order, so the readers are gone before their book; keep that
// order when adding a test.
class TestRecordListModel : public QObject {
    Q_OBJECT
private slots:
    void listsEveryColumnByName()
    {
        TestDatabase db;
        // Three of the thirteen columns get a value, the rest stay NULL. That lets the test tell a
        // missing value, shown as empty text, from a number, and a whole number from one with
        // decimals.
        db.execute(QStringLiteral("INSERT INTO 员工工资 (员工编号, 底薪, 奖金) VALUES ('E1', 3000, 2.5)"));
        RecordListModel model;
        model.show(GridSource::Table(ModMain::DBConn(), QStringLiteral("员工工资")));
        QCOMPARE(model.columnCount(), 13);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("员工编号"));
        QCOMPARE(model.headerData(12, Qt::Horizontal).toString(), QStringLiteral("计发时间"));
        QCOMPARE(Cell(model, 0, 0), QStringLiteral("E1"));
        QCOMPARE(Cell(model, 0, 3), QStringLiteral("3000")); // a number, not "3000.0"
        QCOMPARE(Cell(model, 0, 7), QStringLiteral("2.5"));
        QCOMPARE(Cell(model, 0, 4), QString()); // no value
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    }

    // A query's rows (or a whole table's) under its headings, the columns of
    // all or some of them: after another desk added a column, the next query
    // shows it with its values, and a row that fills a screen, and one beyond.
    void queryShowsItsColumnsAsTheBookHasThem_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<int>("employees");
        QTest::addColumn<QString>("where");
        // Every employee below is given this pay, so the condition selects all of them and the
        // filtered rows can expect the same result as the whole table.
        const QString pay = QStringLiteral("底薪 = ?");
        QTest::newRow("every column") << QStringList{} << 3 << pay;
        // Three rows more than one chunk, so the last row checked comes from a second read.
        QTest::newRow("every column, more than a screen") << QStringList{} << RowCache::ChunkRows + 3 << pay;
        // The new column is asked for first although the table has it last: the model must follow
        // the order requested, not the table's.
        QTest::newRow("some of them") << QStringList{"备注", "员工姓名"} << 3 << pay;
        QTest::newRow("the whole table, every column") << QStringList{} << 3 << QString();
        QTest::newRow("the whole table, some of them") << QStringList{"备注", "员工姓名"} << 3 << QString();
    }
    // Shows the table once with its 13 columns, lets another connection add one, and queries
    // again. A column list remembered from the first reading would be out of date by then, giving
    // 13 headings instead of 14 or values under the wrong ones.
    void queryShowsItsColumnsAsTheBookHasThem()
    {
        QFETCH(QStringList, columns);
        QFETCH(int, employees);
        QFETCH(QString, where);
        TestDatabase db;
        for (int i = 0; i < employees; ++i)
            db.execute(QStringLiteral("INSERT INTO 员工工资 (员工编号, 员工姓名, 底薪) VALUES (?, ?, 3000)"),
                       {QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("王芳%1").arg(i)});
        // Without a condition there is no placeholder, so there must be no value to bind either.
        const QVariantList parameters = where.isEmpty() ? QVariantList() : QVariantList{3000};
        {
            // The scope ends the first model, and its hold on its source, before the table is
            // altered.
            RecordListModel before; // the columns as they were, read once
            before.show(GridSource::Query(ModMain::DBConn(), QStringLiteral("员工工资"), where, parameters));
            QCOMPARE(before.rowCount(), employees);
            QCOMPARE(before.columnCount(), 13);
        }
        ExecuteElsewhere(db, QStringLiteral("ALTER TABLE 员工工资 ADD COLUMN 备注 TEXT"));
        // The value is built from the row's own code, such as RE02 for E02, so a value shown
        // beside the wrong employee would be noticed.
        ExecuteElsewhere(db, QStringLiteral("UPDATE 员工工资 SET 备注 = 'R' || 员工编号"));
        RecordListModel model;
        model.show(GridSource::Query(ModMain::DBConn(), QStringLiteral("员工工资"), where, parameters, columns));
        QCOMPARE(model.rowCount(), employees);
        const int last = employees - 1;
        const QString code = QStringLiteral("E%1").arg(last, 2, 10, QLatin1Char('0'));
        if (columns.isEmpty()) {
            QCOMPARE(model.columnCount(), 14);
            QCOMPARE(model.headerData(13, Qt::Horizontal).toString(), QStringLiteral("备注"));
            QCOMPARE(Cell(model, 0, 0), QStringLiteral("E00"));
            QCOMPARE(Cell(model, 0, 13), QStringLiteral("RE00"));
            QCOMPARE(Cell(model, last, 1), QStringLiteral("王芳%1").arg(last));
            QCOMPARE(Cell(model, last, 13), QStringLiteral("R") + code);
        } else {
            QCOMPARE(model.columnCount(), 2);
            QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("备注"));
            QCOMPARE(Cell(model, 0, 0), QStringLiteral("RE00"));
            QCOMPARE(Cell(model, last, 0), QStringLiteral("R") + code);
            QCOMPARE(Cell(model, last, 1), QStringLiteral("王芳%1").arg(last));
        }
    }

    // The refresh looks at the whole book, not at the listed table: a change to another table
    // refills the list too, with the same rows. Compare the picker tests further down, where such
    // a change causes no new read.
    void refreshOnlyWhenTheBookChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("refilled");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstRow");
        QTest::newRow("nothing changed") << "" << false << 3 << "D0000";
        QTest::newRow("row changed by the program")
            << "UPDATE 部门管理 SET 部门名称 = '改' WHERE rowid = 1" << true << 3 << "改";
        QTest::newRow("row added by the program") << "INSERT INTO 部门管理 VALUES ('新')" << true << 4 << "D0000";
        // rowid 1 is D0000, so the list then starts with D0001 and holds two rows.
        QTest::newRow("row deleted by the program") << "DELETE FROM 部门管理 WHERE rowid = 1" << true << 2 << "D0001";
        QTest::newRow("another table changed") << "INSERT INTO 员工职务 VALUES ('经理')" << true << 3 << "D0000";
    }
    void refreshOnlyWhenTheBookChanged()
    {
        QFETCH(QString, change);
        QFETCH(bool, refilled);
        QFETCH(int, rows);
        QFETCH(QString, firstRow);
        TestDatabase db;
        AddDepartments(db, 3);
        RecordListModel model;
        model.show(GridSource::Table(ModMain::DBConn(), Departments));
        QCOMPARE(Cell(model, 0), QStringLiteral("D0000"));
        // Attached after the first fill, so it sees the refresh alone. A refill must announce
        // itself by exactly one dataChanged, also when the number of rows changes, and a refresh
        // that finds nothing new must stay silent.
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        if (!change.isEmpty())
            db.execute(change);
        QCOMPARE(model.refreshIfChanged(), refilled);
        QCOMPARE(changes.count(), refilled ? 1 : 0);
        QCOMPARE(model.rowCount(), rows);
        QCOMPARE(Cell(model, 0), firstRow);
    }

    void showsTheRowsAsAtTheRefresh_data()
    {
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("changed by the program") << false;
        QTest::newRow("changed by another connection") << true;
    }
    // After a refresh the model has to go on showing that state, even for rows it had not read
    // before the change. The same edits are made once through the program's connection and once
    // through another, as they reach the reader by different ways.
    void showsTheRowsAsAtTheRefresh()
    {
        QFETCH(bool, elsewhere);
        TestDatabase db;
        AddDepartments(db, 600); // several chunks
        RecordListModel model;
        model.show(GridSource::Table(ModMain::DBConn(), Departments));
        // Reads just the top of the list. Row 1 is thus held before the change, while rows 300 and
        // 599 are first asked for after it.
        model.readRows(0, 10);
        // Row n has rowid n + 1: this renames rows 1 and 599 and deletes row 300. After the
        // refresh the rows behind the gap move up by one, so D0301 stands at 300 and the renamed
        // last row at 598.
        const QString change = QStringLiteral("UPDATE 部门管理 SET 部门名称 = '改' || 部门名称 WHERE rowid IN (2, 600);"
                                              "DELETE FROM 部门管理 WHERE rowid = 301;");
        // One statement is run at a time. The text ends with a semicolon, so the empty piece
        // behind it has to be skipped.
        for (const QString &statement : change.split(u';', Qt::SkipEmptyParts))
            elsewhere ? ExecuteElsewhere(db, statement) : db.execute(statement);

        QCOMPARE(model.rowCount(), 600);
        QCOMPARE(Cell(model, 1), QStringLiteral("D0001"));   // read at the refresh
        QCOMPARE(Cell(model, 599), QStringLiteral("D0599")); // first read after the change: as at the refresh
        QCOMPARE(Cell(model, 300), QStringLiteral("D0300")); // deleted since: still there

        QVERIFY(model.refreshIfChanged());
        QCOMPARE(model.rowCount(), 599);
        QCOMPARE(Cell(model, 1), QStringLiteral("改D0001"));
        QCOMPARE(Cell(model, 300), QStringLiteral("D0301"));
        QCOMPARE(Cell(model, 598), QStringLiteral("改D0599"));
    }

    // Another connection's commit shows at the very next refresh, however
    // soon after the commit it comes.
    void refreshShowsEachCommitOfAnotherConnection()
    {
        TestDatabase db;
        RecordListModel model;
        model.show(GridSource::Table(ModMain::DBConn(), Departments));
        // One connection stays open for all the commits, unlike ExecuteElsewhere, which opens a
        // new one each time.
        Connection other;
        other.open(db.book());
        // Thirty commits with no pause between them: a check that went by a coarse clock could
        // take two of them for one. The row count is compared in every round, so a commit noticed
        // one refresh late fails at once.
        for (int added = 1; added <= 30; ++added) {
            Statement insert(other, QStringLiteral("INSERT INTO 部门管理 VALUES (?)"));
            insert.bind(1, QStringLiteral("D%1").arg(added));
            insert.execute();
            QVERIFY(model.refreshIfChanged());
            QCOMPARE(model.rowCount(), added);
        }
    }

    void rowsRightAtAnyPlace_data()
    {
        QTest::addColumn<QString>("before"); // SQL run before the first refresh
        QTest::addColumn<QString>("after");  // SQL run after the first reads
        QTest::newRow("no gaps") << "" << "";
        QTest::newRow("gaps before the refresh") << "DELETE FROM 部门管理 WHERE rowid % 3 = 0" << "";
        QTest::newRow("rows deleted after reads") << "" << "DELETE FROM 部门管理 WHERE rowid % 7 = 0";
        // Leaves 1600 rows with gaps and then doubles them to 3200; the copies get rowids behind
        // the old ones.
        QTest::newRow("rows added after reads") << "DELETE FROM 部门管理 WHERE rowid % 5 = 0"
                                                << "INSERT INTO 部门管理 SELECT 'N' || 部门名称 FROM 部门管理";
        // This word is a marker, not SQL: the test then deletes the same rows as above through
        // another connection.
        QTest::newRow("rows deleted elsewhere after reads") << "" << "elsewhere";
    }
    void rowsRightAtAnyPlace()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        TestDatabase db;
        AddDepartments(db, 2000);
        if (!before.isEmpty())
            db.execute(before);
        RecordListModel model;
        model.show(GridSource::Table(ModMain::DBConn(), Departments));
        // The values are thrown away; the reads are there to make the source remember places
        // before the change, in jumps rather than in order. The first row is 1327, which still
        // fits when the smallest case has 1334 rows left; the clamp guards the index should the
        // numbers change.
        for (int row : {1999 * 2 / 3 - 5, 700, 0, 1300})
            Cell(model, std::min(row, model.rowCount() - 1));
        if (after == u"elsewhere")
            ExecuteElsewhere(db, QStringLiteral("DELETE FROM 部门管理 WHERE rowid % 7 = 0"));
        else if (!after.isEmpty())
            db.execute(after);
        // The result is not checked, because in the rows without a later change there is nothing
        // to refresh.
        model.refreshIfChanged();

        // The reference: the whole table read plainly in rowid order, against which positions are
        // compared one for one.
        const QList<QVariantList> stored = db.rows(QStringLiteral("SELECT 部门名称 FROM 部门管理 ORDER BY rowid"));
        QCOMPARE(model.rowCount(), int(stored.size()));
        const int last = model.rowCount() - 1;
        // Starts at the end and jumps about, so that places are found from either side. The
        // neighbours 255 and 256, and 511 and 512, would show a row repeated or left out where two
        // reads meet.
        for (int row : {last, 0, last / 2, 1, last / 2 + 257, last - 300, 511, 512, 255, 256}) {
            QCOMPARE(Cell(model, row), stored[row][0].toString());
        }
    }

    // A filtered result shows the rows its condition selects in rowid order
    // (the table has no index to order them otherwise), right at any place,
    // as at the refresh, and after another desk's additions and deletions.
    void filteredQueryRightAtAnyPlace_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("parameters");
        QTest::addColumn<bool>("deletedBefore"); // every eleventh row, before the query
        // The fifth character is the last digit, so of D0100 to D0109 only D0107 is left out.
        QTest::newRow("one in ten left out, from a start")
            << "部门名称 >= ? AND substr(部门名称, 5, 1) <> ?" << QVariantList{"D0100", "7"} << true;
        QTest::newRow("a stretch without gaps") << "部门名称 >= ?" << QVariantList{"D1000"} << false;
        // Matches D0099, D0199 and so on, whose rowids 100, 200 up to 3000 lie a hundred apart.
        // The deletion takes 1100 and 2200, so 28 rows remain.
        QTest::newRow("a few rows far apart") << "substr(部门名称, 4, 2) = ?" << QVariantList{"99"} << true;
        // The second value is used first in the text. Values must therefore be bound by number: in
        // reading order the bounds would be swapped and no row would match.
        QTest::newRow("numbered placeholders")
            << "部门名称 < ?2 AND 部门名称 > ?1" << QVariantList{"D0100", "D2900"} << true;
        // D1234 has rowid 1235, which is no multiple of 11, so it survives the deletion.
        QTest::newRow("one row") << "部门名称 = ?" << QVariantList{"D1234"} << true;
        QTest::newRow("no row") << "部门名称 = ?" << QVariantList{"X"} << true;
    }
    void filteredQueryRightAtAnyPlace()
    {
        QFETCH(QString, where);
        QFETCH(QVariantList, parameters);
        QFETCH(bool, deletedBefore);
        TestDatabase db;
        AddDepartments(db, 3000);
        if (deletedBefore)
            db.execute(QStringLiteral("DELETE FROM 部门管理 WHERE rowid % 11 = 0"));
        RecordListModel model;
        model.show(GridSource::Query(ModMain::DBConn(), Departments, where, parameters));
        const QString direct = QStringLiteral("SELECT 部门名称 FROM 部门管理 WHERE %1 ORDER BY rowid").arg(where);
        // A negative row counts from the end: with 2900 rows, -1 is 2899 and -4 is 2896. Positions
        // a short result does not have are skipped, so the same list serves results of one row or
        // none, where the count is then the main check.
        const auto compareAt = [&](const QList<QVariantList> &stored, const QList<int> &rows) {
            QCOMPARE(model.rowCount(), int(stored.size()));
            const int last = model.rowCount() - 1;
            for (int row : rows) {
                const int at = row < 0 ? last + 1 + row : row;
                if (at >= 0 && at <= last)
                    QCOMPARE(Cell(model, at), stored[at][0].toString());
            }
        };

        const QList<QVariantList> before = db.rows(direct, parameters);
        compareAt(before, {-4, 5, -70, 130, 0, -1}); // near the end, then back near the start
        // A failing QCOMPARE inside the lambda leaves the lambda only, so the test has to stop
        // itself.
        if (QTest::currentTestFailed())
            return;
        // Duplicates match where their originals do.
        ExecuteElsewhere(db, QStringLiteral("INSERT INTO 部门管理 SELECT 部门名称 FROM 部门管理 WHERE rowid % 5 = 0"));
        ExecuteElsewhere(db, QStringLiteral("DELETE FROM 部门管理 WHERE rowid % 7 = 0"));
        // Compared with the list taken before the other connection's edits, as the model has not
        // been refreshed since.
        compareAt(before, {int(before.size()) / 2, 300}); // not read before the change: as at the refresh
        if (QTest::currentTestFailed())
            return;

        QVERIFY(model.refreshIfChanged());
        const QList<QVariantList> after = db.rows(direct, parameters);
        compareAt(after, {-1, 0, int(after.size()) / 2, -130, 64, 63, -65, 1});
    }

    // A result in the order of an index, not of the rowids (the file book
    // gives it so): right at its start, far beyond its first screen, at its
    // end and back, as at the refresh while another desk deletes rows.
    void resultInIndexOrderRightAtAnyPlace_data()
    {
        // Negative rows count from the end of the result here too.
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("the first screen") << QList<int>{0, 63, 64, 255};
        QTest::newRow("past what was collected first") << QList<int>{256, 257, 700};
        QTest::newRow("the end, then the start") << QList<int>{-1, -64, 0, 300};
        QTest::newRow("a jump to the middle") << QList<int>{1000, 999, 1001};
    }
    // The result's order differs from the rowids', so a position cannot be found by counting
    // rowids. Expected rows are taken first, then another connection deletes some of them, and the
    // model must still show the old result.
    void resultInIndexOrderRightAtAnyPlace()
    {
        QFETCH(QList<int>, rows);
        TestDatabase db;
        // Pay days falling as the rowids rise.
        for (int i = 0; i < 2000; ++i)
            db.execute(QStringLiteral("INSERT INTO 员工工资 VALUES (?, '王芳', '人事部', 0, 0, 0, 0, 0, 0, 0, 0, 0, ?)"),
                       {QStringLiteral("E%1").arg(i, 4, 10, QLatin1Char('0')), QDate(2030, 1, 1).addDays(-i)});
        // Row i is dated i days before 2030-01-01, and that day lies 1826 days after 2025-01-01.
        // Rows 0 to 1826 match, 1827 in all, and by rising date E1826 comes first.
        const QString where = QStringLiteral("计发时间 >= ?");
        const QVariantList parameters{QDate(2025, 1, 1)};
        RecordListModel model;
        model.show(GridSource::Query(ModMain::DBConn(), QStringLiteral("员工工资"), where, parameters));
        // In the order the program shows a query's rows on this engine.
        QList<QVariantList> stored;
        // Asks the program's own SQL for the rowids in its order, then fetches each code by rowid.
        // An ORDER BY written here could differ from the order the engine really gives.
        for (const QVariantList &rowid : db.rows(ModMain::DBConn().selectedRowidsSql(QStringLiteral("员工工资"), where),
                                                 parameters))
            stored << db.rows(QStringLiteral("SELECT 员工编号 FROM 员工工资 WHERE rowid = ?"), rowid).value(0);
        // Runs after both the model's query and the expected list, so codes ending in 3 must still
        // appear below.
        ExecuteElsewhere(db, QStringLiteral("DELETE FROM 员工工资 WHERE 员工编号 LIKE '%3'"));

        QCOMPARE(model.rowCount(), int(stored.size()));
        // Guards the positions tested: the middle and the places near the end must lie well inside
        // the result.
        QVERIFY(stored.size() > 1600);
        // An engine that answers in rowid order starts with another row, so the check applies to
        // the other kind only.
        if (!ModMain::DBConn().selectsInRowidOrder())
            QCOMPARE(stored.first().value(0).toString(), QStringLiteral("E1826")); // the index's order indeed
        for (int row : rows) {
            const int at = row < 0 ? int(stored.size()) + row : row;
            QCOMPARE(Cell(model, at), stored[at][0].toString());
        }
    }

    // A result in the order of an index is counted right whatever its size,
    // below, at and above the rowids collected with its first read.
    void resultInIndexOrderCountedRight_data()
    {
        QTest::addColumn<int>("rows");
        for (int rows : {0, 1, 12, 256, 257, 300})
            QTest::newRow(qPrintable(QStringLiteral("%1 rows").arg(rows))) << rows;
    }
    void resultInIndexOrderCountedRight()
    {
        QFETCH(int, rows);
        TestDatabase db;
        // Pay days falling as the rowids rise; the last `rows` days of 2029 are queried.
        for (int i = 0; i < 320; ++i)
            db.execute(QStringLiteral("INSERT INTO 员工工资 VALUES (?, '王芳', '人事部', 0, 0, 0, 0, 0, 0, 0, 0, 0, ?)"),
                       {QStringLiteral("E%1").arg(i, 4, 10, QLatin1Char('0')), QDate(2029, 12, 31).addDays(-i)});
        const QString where = QStringLiteral("计发时间 >= ?");
        // The first day that still counts. For 12 rows it is 2029-12-20, giving the 20th to the
        // 31st; for 0 rows it is 2030-01-01, which is later than every date stored.
        const QVariantList parameters{QDate(2029, 12, 31).addDays(1 - rows)};
        RecordListModel model;
        model.show(GridSource::Query(ModMain::DBConn(), QStringLiteral("员工工资"), where, parameters));
        QCOMPARE(model.rowCount(), rows);
        // With an empty result, rows - 1 would be -1, so there is no position to compare.
        if (rows == 0)
            return;
        // Looks up one position at a time: the rowid at that offset in the program's order, then
        // the code stored under it.
        const auto stored = [&](int position) {
            const QVariantList rowid = db.rows(ModMain::DBConn().selectedRowidsSql(QStringLiteral("员工工资"), where)
                                                   + QStringLiteral(" LIMIT 1 OFFSET %1").arg(position),
                                               parameters)
                                           .value(0);
            return db.rows(QStringLiteral("SELECT 员工编号 FROM 员工工资 WHERE rowid = ?"), rowid).value(0).value(0);
        };
        // With a single row all three positions are 0.
        for (int at : {0, rows / 2, rows - 1})
            QCOMPARE(Cell(model, at), stored(at).toString());
    }

    // While an export reads the source on its own thread, the model shows
    // the rows it holds and reads none; given back, it reads again.
    void lentSourceIsNotRead()
    {
        TestDatabase db;
        AddDepartments(db, 3000);
        RecordListModel model;
        model.show(GridSource::Table(ModMain::DBConn(), Departments));
        // Reads the chunk that row 6 lies in as well, which is why row 6 can be shown while the
        // source is lent.
        QCOMPARE(Cell(model, 5), QStringLiteral("D0005"));
        const int held = model.chunksHeld();

        model.lendSource(true);
        QCOMPARE(Cell(model, 6), QStringLiteral("D0006"));
        // Row 2000 is not in a chunk held. It must come out empty, with no chunk added, since a
        // read now would run at the same time as the other thread's.
        QCOMPARE(Cell(model, 2000), QString());
        QCOMPARE(model.chunksHeld(), held);
        QSignalSpy repainted(&model, &QAbstractItemModel::dataChanged);
        // Taking the source back has to announce a change, or a view would keep the blanks it
        // painted meanwhile. After that the same cell is read normally.
        model.lendSource(false);

        QCOMPARE(repainted.size(), 1);
        QCOMPARE(Cell(model, 2000), QStringLiteral("D2000"));
    }

    // A new result is shown from its top, also after the last one was
    // scrolled to its end, and only the rows in view are read.
    void newResultShownFromItsTop_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("parameters");
        QTest::newRow("the same table again") << QString() << QVariantList();
        QTest::newRow("a filtered result") << QStringLiteral("部门名称 >= ?") << QVariantList{QStringLiteral("D1000")};
    }
    // A scroll position left over from the old result would make the grid read rows there first.
    // The test scrolls to the end, sets a new source, and expects row 0 at the top with one chunk
    // held.
    void newResultShownFromItsTop()
    {
        QFETCH(QString, where);
        QFETCH(QVariantList, parameters);
        TestDatabase db;
        AddDepartments(db, 3000);
        RecordGrid grid;
        grid.resize(300, 300);
        grid.show();
        // Rows have a place in the viewport once the grid is laid out; rowAt below depends on
        // that.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setSource(GridSource::Table(ModMain::DBConn(), Departments));
        grid.scrollToBottom();
        QCoreApplication::processEvents();
        // Makes sure that the scroll to the end really took place, as the checks after the new
        // source would prove nothing otherwise.
        QCOMPARE(grid.rowAt(grid.viewport()->height() - 1), 2999);

        grid.setSource(GridSource::Query(ModMain::DBConn(), Departments, where, parameters));
        QCOMPARE(grid.rowAt(0), 0);
        QCOMPARE(grid.chunksHeld(), 1);
        QCOMPARE(Cell(*grid.model(), 0), where.isEmpty() ? QStringLiteral("D0000") : QStringLiteral("D1000"));
    }

    // Sweeps through the table in steps of 100 rows, 90 reads in all. The cache must end up full
    // but no larger than its limit, which means that early chunks were dropped; going back to row
    // 0 reads one of them again and drops another.
    void cacheStaysBounded()
    {
        TestDatabase db;
        AddDepartments(db, 9000);
        RecordListModel model;
        model.show(GridSource::Table(ModMain::DBConn(), Departments));
        for (int row = 0; row < model.rowCount(); row += 100)
            QCOMPARE(Cell(model, row), QStringLiteral("D%1").arg(row, 4, 10, QLatin1Char('0')));
        QCOMPARE(model.chunksHeld(), RowCache::MaxChunks);
        QCOMPARE(Cell(model, 0), QStringLiteral("D0000")); // let go of, and read again
        QCOMPARE(Cell(model, 8999), QStringLiteral("D8999"));
        QCOMPARE(model.chunksHeld(), RowCache::MaxChunks);
    }

    // A sweep through a table with gaps keeps a bounded number of places,
    // and rows are found right after, at any place and by rowid.
    void placesStayBounded()
    {
        TestDatabase db;
        // The numbers are not padded here because they run past four digits. The table's size
        // follows from MaxPlaces and ChunkRows, so it grows along if either constant is raised.
        db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                                  "INSERT INTO 部门管理 SELECT 'D' || i FROM n"),
                   {(GridSource::MaxPlaces + 300) * RowCache::ChunkRows});
        db.execute(QStringLiteral("DELETE FROM 部门管理 WHERE rowid % 7 = 0"));
        const auto source = GridSource::Table(ModMain::DBConn(), Departments);
        // The source is used without a model, so the test itself has to refresh it before it asks
        // for a count or for rows.
        source->refresh();
        for (int first = 0; first < source->rowCount(); first += RowCache::ChunkRows)
            source->readRows(first, RowCache::ChunkRows);
        QVERIFY(source->placesKept() <= GridSource::MaxPlaces);

        const QString at = QStringLiteral("SELECT rowid, 部门名称 FROM 部门管理 ORDER BY rowid LIMIT 1 OFFSET ?");
        // Jumps from the end to the start and around the middle, so that rows are also found far
        // from a place that was kept.
        for (const int position : {source->rowCount() - 1, 0, 40001, 17, 40000, 58000}) {
            // With every seventh rowid gone, position 17 holds rowid 20, named D19: positions 0 to
            // 5 are rowids 1 to 6, 6 to 11 are 8 to 13, and 12 to 17 are 15 to 20.
            const QVariantList stored = db.rows(at, {position}).value(0);
            const std::vector<QStringList> read = source->readRows(position, 1);
            QCOMPARE(int(read.size()), 1);
            QCOMPARE(read.front().value(0), stored.value(1).toString());
            // The way back must agree: from the rowid to the same position.
            QCOMPARE(source->positionOf(stored.value(0).toLongLong()), position);
        }
    }

    void querySourceTakesParameters_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("parameters");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("range") << "部门名称 >= ? AND 部门名称 < ?" << QVariantList{"D0298", "D0301"}
                               << QStringList{"D0298", "D0299", "D0300"};
        // The value is bound, not put into the SQL text, so its quote and its OR are part of a
        // name that no department has. Were it pasted in, the condition would match every row.
        QTest::newRow("quote in a parameter") << "部门名称 = ?" << QVariantList{"D' OR 1=1 --"} << QStringList{};
        QTest::newRow("no condition") << "" << QVariantList{} << QStringList{"D0000", "D0001", "D0002"};
    }
    void querySourceTakesParameters()
    {
        QFETCH(QString, where);
        QFETCH(QVariantList, parameters);
        QFETCH(QStringList, rows);
        TestDatabase db;
        AddDepartments(db, where.isEmpty() ? 3 : 600);
        RecordListModel model;
        model.show(GridSource::Query(ModMain::DBConn(), Departments, where, parameters));
        // Empties the table before a single cell is compared. The rows and even the heading must
        // still come out as the query found them.
        ExecuteElsewhere(db, QStringLiteral("DELETE FROM 部门管理")); // after the query: not seen
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown << Cell(model, row);
        QCOMPARE(shown, rows);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), DepartmentName);
    }

    // A recordset holds the same table open under a pessimistic lock while the query is made, and
    // is destroyed before the rows are read. The source must not depend on it: with D0001 left
    // out, row 1 is D0002.
    void querySourceOutlivesTheRecordset()
    {
        TestDatabase db;
        AddDepartments(db, 3);
        auto rs = std::make_unique<Recordset>();
        rs->openTable(Departments, ModMain::DBConn(), LockKind::Pessimistic);
        RecordListModel model;
        model.show(GridSource::Query(ModMain::DBConn(), Departments, QStringLiteral("部门名称 <> ?"), {"D0001"}));
        rs.reset();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(Cell(model, 1), QStringLiteral("D0002"));
    }

    void tickWithoutChangeReadsAndPaintsNothing()
    {
        using namespace RecordWindow;
        TestDatabase db;
        AddEmployees(db, 3);
        MessageScript script;
        Open();
        Control<QTabWidget>("SSTRecord")->setCurrentIndex(2);
        auto *grid = Control<RecordGrid>("VSDateRecord");
        // A widget that is not on screen gets no paint events, and the counts below would then be
        // zero for the wrong reason.
        QVERIFY(QTest::qWaitForWindowExposed(grid->window()));
        const auto tick = [] { QMetaObject::invokeMethod(Control<QTimer>("Tmr"), "timeout"); };
        // The first tick fills the list; the test is about the second one, which finds the book
        // unchanged.
        tick();
        QCOMPARE(grid->model()->rowCount(), 3);
        QCoreApplication::processEvents();

        PaintCounter painted(grid->viewport());
        QSignalSpy changes(grid->model(), &QAbstractItemModel::dataChanged);
        QCoreApplication::processEvents(); // what the first tick asked for
        // Paintings still due from the fill have been handled by now, so counting starts from a
        // quiet grid.
        painted.paints = 0;
        tick();
        QCoreApplication::processEvents();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(painted.paints, 0);

        db.execute(QStringLiteral("UPDATE 员工档案 SET 员工姓名 = '改' WHERE 员工编号 = 'E1'"));
        tick(); // the count comes from a thread of its own
        // These wait while events are handled, since the answer arrives through the event loop at
        // a time the test cannot know.
        QTRY_COMPARE(changes.count(), 1);
        QTRY_VERIFY(painted.paints > 0);
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("改"));
        VERIFY_MESSAGES(script);
    }

    // The tick that follows the insertion must leave a hidden list at its three rows. Coming back
    // to the tab has to bring it up to date by itself, with no further tick.
    void hiddenListReadsNothing()
    {
        using namespace RecordWindow;
        TestDatabase db;
        AddEmployees(db, 3);
        MessageScript script;
        Open();
        auto *tabs = Control<QTabWidget>("SSTRecord");
        tabs->setCurrentIndex(2);
        auto *grid = Control<RecordGrid>("VSDateRecord");
        // Fills the list while it is in view, so there is something that could go out of date.
        QMetaObject::invokeMethod(Control<QTimer>("Tmr"), "timeout");
        tabs->setCurrentIndex(0);

        QSignalSpy changes(grid->model(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(grid->model(), &QAbstractItemModel::rowsInserted);
        InsertEmployee(db, EmployeeRow(QStringLiteral("E4")));
        QMetaObject::invokeMethod(Control<QTimer>("Tmr"), "timeout");
        QCOMPARE(inserts.count(), 0);
        QCOMPARE(grid->model()->rowCount(), 3);

        tabs->setCurrentIndex(2); // shown again: as the book is now
        QCOMPARE(grid->model()->rowCount(), 4);
        QCOMPARE(grid->model()->index(3, 0).data().toString(), QStringLiteral("E4"));
        VERIFY_MESSAGES(script);
    }

    // A changed table's count is taken off the window's thread: the tick
    // returns with the count still out and the rows held shown as they were;
    // the answer swaps them in, unless the list had to be read meanwhile
    // (taken then on the window's thread) or the window closed (dropped).
    void tickReturnsBeforeTheCount_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("answer swaps the rows in") << QString() << 4;
        QTest::newRow("newer tick leaves it to the one out") << QStringLiteral("tick") << 4;
        QTest::newRow("list hidden: counted at once") << QStringLiteral("hide") << 4;
        QTest::newRow("refresh clicked: counted at once") << QStringLiteral("refresh") << 4;
        QTest::newRow("window closed: answer dropped") << QStringLiteral("close") << -1;
    }

    void tickReturnsBeforeTheCount()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, rowsAfter);
        using namespace RecordWindow;
        TestDatabase db;
        AddEmployees(db, 3);
        MessageScript script;
        Open();
        auto *tabs = Control<QTabWidget>("SSTRecord");
        tabs->setCurrentIndex(2);
        auto *grid = Control<RecordGrid>("VSDateRecord");
        const auto tick = [] { QMetaObject::invokeMethod(Control<QTimer>("Tmr"), "timeout"); };
        // This first fill runs before the runner is replaced, so it finishes normally and leaves
        // three rows on show.
        tick();
        QCOMPARE(grid->model()->rowCount(), 3);
        // The count is held back until the test lets it run.
        QList<std::function<void()>> held;
        // Stores the work instead of running it. The count is then out for as long as the test
        // likes, and the number of entries tells how many counts were started.
        grid->setRunner([&held](std::function<void()> work) { held << std::move(work); });

        InsertEmployee(db, EmployeeRow(QStringLiteral("E4")));
        tick();
        QVERIFY(grid->counting());
        QCOMPARE(held.size(), 1);
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("E1"));

        // Turns null when the grid is destroyed, which lets the check after a closed window look
        // at it without touching a dead object.
        QPointer<RecordGrid> alive(grid);
        WhileTheCountIsOut(meanwhile, tabs);
        // No step may start a second count. In the cases counted at once the held one still runs
        // afterwards, and its late answer must leave the four rows as they are.
        QCOMPARE(held.size(), 1);
        AnswerTheCount(held.first(), alive, tabs, rowsAfter, QStringLiteral("E4"));
        // A failed check in the helper returns from the helper only, so the test stops here by
        // itself.
        if (QTest::currentTestFailed())
            return;
        VERIFY_MESSAGES(script);
    }

    // The list's first fill of a large table (here its rowids spread over a
    // million) counts off the window's thread too, the headings shown
    // meanwhile; a small table's is counted at once (the ticks above).
    void firstFillOfALargeTableCountedOffTheThread_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("answer shows the rows") << QString() << 3;
        QTest::newRow("list hidden: counted at once") << QStringLiteral("hide") << 3;
        QTest::newRow("refresh clicked: counted at once") << QStringLiteral("refresh") << 3;
        QTest::newRow("window closed: answer dropped") << QStringLiteral("close") << -1;
    }
    void firstFillOfALargeTableCountedOffTheThread()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, rowsAfter);
        using namespace RecordWindow;
        TestDatabase db;
        AddEmployees(db, 3);
        // Just three rows, but the highest rowid is now a million, which is enough for the list to
        // be treated as large. E3 keeps the last place as its rowid is the highest.
        db.execute(QStringLiteral("UPDATE 员工档案 SET rowid = 1000000 WHERE 员工编号 = 'E3'"));
        MessageScript script;
        Open();
        auto *tabs = Control<QTabWidget>("SSTRecord");
        tabs->setCurrentIndex(2);
        auto *grid = Control<RecordGrid>("VSDateRecord");
        QList<std::function<void()>> held;
        // Set before the first tick, unlike in the test above, because here it is the first fill
        // that must be held back.
        grid->setRunner([&held](std::function<void()> work) { held << std::move(work); });
        QMetaObject::invokeMethod(Control<QTimer>("Tmr"), "timeout");
        QVERIFY(grid->counting());
        QCOMPARE(held.size(), 1);
        // No rows yet, but the columns are already known, so the grid has its headings while the
        // count is out.
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("员工编号"));

        QPointer<RecordGrid> alive(grid);
        WhileTheCountIsOut(meanwhile, tabs);
        AnswerTheCount(held.first(), alive, tabs, rowsAfter, QStringLiteral("E3"));
        if (QTest::currentTestFailed())
            return;
        VERIFY_MESSAGES(script);
    }

    void pickerShowsAValueWithoutReadingTheList()
    {
        TestDatabase db;
        AddDepartments(db, 3000);
        LockableComboBox *picker = NewBoundPicker(nullptr, QStringLiteral("TxtBranch"));
        // The picker has no parent, so the test owns it; the model made next is its child and goes
        // with it.
        std::unique_ptr<QWidget> owner(picker);
        auto *items = new BoundListModel(picker);
        // The text is set before the list is bound and is no entry of it. Binding must neither
        // clear it nor replace it with the first item.
        picker->setEditText(QStringLiteral("人事部"));

        BindPicker(picker, items, ModMain::DBConn(), Departments, DepartmentName);
        QCOMPARE(picker->count(), 3000);
        QCOMPARE(picker->currentText(), QStringLiteral("人事部"));
        const int held = items->chunksHeld(); // the combo box looks at its first item
        QVERIFY(held <= 1);
        // The value stands at the very end of 3000 entries. Showing it must set the text without
        // searching the list, so the number of chunks held may not change; asking for item 2999 by
        // position afterwards does read it.
        ShowValue(picker, QStringLiteral("D2999"));
        QCOMPARE(picker->currentText(), QStringLiteral("D2999"));
        QCOMPARE(items->chunksHeld(), held);
        QCOMPARE(picker->itemText(2999), QStringLiteral("D2999"));
    }

    void pickerReadsAgainOnlyWhenItsTableChanged_data()
    {
        QTest::addColumn<QString>("change");
        // Counts the readings of the list, with the one made by the first binding included: 1
        // means that the second binding read nothing.
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("rows");
        QTest::newRow("nothing changed") << "" << 1 << 300;
        QTest::newRow("another table changed") << "INSERT INTO 员工职务 VALUES ('经理')" << 1 << 300;
        QTest::newRow("a name changed") << "UPDATE 部门管理 SET 部门名称 = '改' WHERE rowid = 5" << 2 << 300;
        QTest::newRow("a department added") << "INSERT INTO 部门管理 VALUES ('新')" << 2 << 301;
        QTest::newRow("a department deleted") << "DELETE FROM 部门管理 WHERE rowid = 5" << 2 << 299;
        // The file engine tells a rolled-back change as one (read once more);
        // the server tells committed changes only.
        QTest::newRow("a change rolled back") << "rollback" << (TestDatabase::onServer() ? 1 : 2) << 300;
        QTest::newRow("changed by another connection") << "elsewhere" << 2 << 301;
    }
    void pickerReadsAgainOnlyWhenItsTableChanged()
    {
        QFETCH(QString, change);
        QFETCH(int, reads);
        QFETCH(int, rows);
        TestDatabase db;
        AddDepartments(db, 300);
        LockableComboBox *picker = NewBoundPicker(nullptr, QStringLiteral("TxtBranch"));
        std::unique_ptr<QWidget> owner(picker);
        auto *items = new BoundListModel(picker);
        BindPicker(picker, items, ModMain::DBConn(), Departments, DepartmentName);
        picker->setEditText(QStringLiteral("人事部"));

        if (change == u"elsewhere") {
            ExecuteElsewhere(db, QStringLiteral("INSERT INTO 部门管理 VALUES ('新')"));
        } else if (change == u"rollback") {
            // All three statements go through the program's own connection, so that they form one
            // transaction. The deletion is undone and the 300 rows are still there.
            ModMain::DBConn().execute(QStringLiteral("BEGIN"));
            ModMain::DBConn().execute(QStringLiteral("DELETE FROM 部门管理"));
            ModMain::DBConn().execute(QStringLiteral("ROLLBACK"));
        } else if (!change.isEmpty()) {
            db.execute(change);
        }
        // The same binding again, as when a window is reused. It may read only if the table
        // changed, and the text typed in between must survive either way.
        BindPicker(picker, items, ModMain::DBConn(), Departments, DepartmentName);
        QCOMPARE(items->reads(), reads);
        QCOMPARE(picker->count(), rows);
        QCOMPARE(picker->currentText(), QStringLiteral("人事部"));
    }

    void addOffersTheListsUpToDate_data()
    {
        QTest::addColumn<QString>("change"); // SQL run between two additions
        QTest::addColumn<int>("departmentReads");
        QTest::addColumn<int>("titleReads");
        QTest::addColumn<QStringList>("departments");
        QTest::addColumn<QString>("secondTitle");
        QTest::newRow("nothing changed") << "" << 1 << 1 << QStringList{"人事部", "财务部"} << "职员";
        QTest::newRow("department added") << "INSERT INTO 部门管理 VALUES ('新部门')" << 2 << 1
                                          << QStringList{"人事部", "财务部", "新部门"} << "职员";
        QTest::newRow("title renamed") << "UPDATE 员工职务 SET 员工职务 = '主管' WHERE 员工职务 = '职员'" << 1 << 2
                                       << QStringList{"人事部", "财务部"} << "主管";
        // On the file engine another connection's commit may have changed any
        // table; the server names the tables it changed.
        QTest::newRow("department deleted elsewhere")
            << "elsewhere" << 2 << (TestDatabase::onServer() ? 1 : 2) << QStringList{"财务部"} << "职员";
    }
    // Adds and saves one employee, changes the book, then starts a second addition and looks at
    // what the two pickers offer. The first addition accounts for one read of each list; saving
    // touches neither table, so a second read must come from the change.
    void addOffersTheListsUpToDate()
    {
        using namespace RecordWindow;
        QFETCH(QString, change);
        QFETCH(int, departmentReads);
        QFETCH(int, titleReads);
        QFETCH(QStringList, departments);
        QFETCH(QString, secondTitle);
        TestDatabase db;
        AddEmployees(db, 1);
        MessageScript script;
        Open();
        auto *branch = Control<QComboBox>("TxtBranch");
        auto *title = Control<QComboBox>("TxtTiltle");
        Click("CmdAdd");
        EnterRequired(QStringLiteral("E4"));
        // Scripted before the click, because the message comes up while the click is being
        // handled.
        script.expect(Saved, SavedTitle);
        Click("CmdSave"); // a change of 员工档案 only

        if (change == u"elsewhere")
            ExecuteElsewhere(db, QStringLiteral("DELETE FROM 部门管理 WHERE 部门名称 = '人事部'"));
        else if (!change.isEmpty())
            db.execute(change);
        Click("CmdAdd");
        // The read counter belongs to the model behind the combo box, so the cast must succeed for
        // the test to go on.
        QCOMPARE(qobject_cast<BoundListModel *>(branch->model())->reads(), departmentReads);
        QCOMPARE(qobject_cast<BoundListModel *>(title->model())->reads(), titleReads);
        QStringList offered;
        for (int item = 0; item < branch->count(); ++item)
            offered << branch->itemText(item);
        QCOMPARE(offered, departments);
        // The program's own recordset of departments has to be as fresh as the list in the picker.
        QCOMPARE(ModMain::Rs().RecordDeptList.recordCount(), int(departments.size()));
        QCOMPARE(title->itemText(1), secondTitle);
        VERIFY_MESSAGES(script);
    }
};

// As the Q_OBJECT class is defined in this .cpp, its moc output has to be included after it.
KELVANE_TEST(TestRecordListModel)
#include "tst_RecordListModel.moc"
