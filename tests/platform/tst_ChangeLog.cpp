/*
 * Drives writes through a Recordset and compares the rows they leave in 修改记录 with expected text
 * lines, for writes that succeed and for writes that are refused. A test builds a fresh
 * TestDatabase, names the signed-in user through Desk(), opens a table on that connection, writes,
 * and reads the log back with LoggedChanges(). An expected line holds user, table, number, row
 * name, operation, column, old value and new value, parted by bars. The failure tests break the
 * log's insert or the commit, check that table and log are as before, then mend the fault and
 * repeat the write on the same recordset.
 */
#include "BookWriteLock.h"
#include "ChangeLogRows.h"
#include "DbErrors.h"
#include "StagedFailures.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/Engine.h"
#include "platform/Recordset.h"
#include "shell/ModMain.h"

#include <QTest>
#include <algorithm>

namespace {

const QString Pay = QStringLiteral("员工工资");

// E1 张三's pay of 2005-01-31: base pay 3000, net pay 3000, nothing else.
void AddPayRow(TestDatabase &db)
{
    // The department is stored as empty text while columns not listed, such as the bonus, get no
    // value here. Tests below rely on both: neither shows up as an old value in the log.
    db.execute(QStringLiteral("INSERT INTO 员工工资 (员工编号, 员工姓名, 所在部门, 底薪, 实发工资, 计发时间) "
                              "VALUES ('E1', '张三', '', 3000, 3000, '2005-01-31')"));
}

// Sets the user on the one shared connection and hands that same connection out, so a second call
// renames the user for it. A test that needs two users at once has to open a Connection of its
// own.
Connection &Desk(const QString &user)
{
    ModMain::DBConn().setActor(user);
    return ModMain::DBConn();
}

enum class Write { Addition, Change, Deletion };

// Shared by the data functions of both failure tests, so each runs once per kind of write.
void WriteRows()
{
    QTest::addColumn<Write>("write");
    QTest::newRow("an addition") << Write::Addition;
    QTest::newRow("a change") << Write::Change;
    QTest::newRow("a deletion") << Write::Deletion;
}

// Stores the write on E1's pay row (the current one): an addition of E2's,
// a raise of E1's base pay, or its deletion.
void Store(Recordset &rs, Write write)
{
    switch (write) {
    case Write::Addition:
        rs.addNew();
        rs.setField(0, QStringLiteral("E2"));
        rs.setField(1, QStringLiteral("李四"));
        rs.update();
        return;
    case Write::Change:
        // After a failed update() the changed field is still pending, so the second call finds an
        // edit open and only sends it again. Setting the field anew would hide a recordset that
        // had lost the user's input.
        if (rs.editMode() == Recordset::EditMode::None)
            rs.setField(3, QStringLiteral("3500"));
        rs.update();
        return;
    case Write::Deletion:
        rs.deleteCurrent();
        return;
    }
}

// The log lines expected once Store() has succeeded, in column order. The addition gives two lines
// because only two fields were set, and its row name is 李四 alone since E2 has no pay date.
QStringList LogOf(Write write)
{
    switch (write) {
    case Write::Addition:
        return {QStringLiteral("U|员工工资|E2|李四|添加|员工编号||E2"), QStringLiteral("U|员工工资|E2|李四|添加|员工姓名||李四")};
    case Write::Change:
        return {QStringLiteral("U|员工工资|E1|张三 2005-01-31|修改|底薪|3000|3500")};
    case Write::Deletion:
        break;
    }
    // Five lines for E1's row: the empty department and the columns without a value leave none.
    // The new value after the last bar stays empty.
    const QString row = QStringLiteral("U|员工工资|E1|张三 2005-01-31|删除|");
    return {row + "员工编号|E1|", row + "员工姓名|张三|", row + "底薪|3000|", row + "实发工资|3000|",
            row + "计发时间|2005-01-31|"};
}

// Counts from the single row of AddPayRow(): 1 + 1 = 2 after an addition, 1 after a change, 1 - 1
// = 0 after a deletion.
int PayRowsAfter(Write write)
{
    return write == Write::Addition ? 2 : write == Write::Change ? 1 : 0;
}

// A refusal at the commit, after every statement of the write went through.
void RefuseCommitsOfLogRows(TestDatabase &db)
{
    db.execute(QStringLiteral("CREATE FUNCTION refused_at_commit() RETURNS trigger LANGUAGE plpgsql AS "
                              "$body$ BEGIN RAISE EXCEPTION 'refused at commit'; END $body$"));
    // INITIALLY DEFERRED puts the trigger off until COMMIT, so the log's INSERT itself succeeds
    // and only the commit fails. An ordinary trigger would fail the INSERT instead, which is the
    // other failure test's case.
    db.execute(QStringLiteral("CREATE CONSTRAINT TRIGGER refused AFTER INSERT ON 修改记录 DEFERRABLE INITIALLY DEFERRED "
                              "FOR EACH ROW EXECUTE FUNCTION refused_at_commit()"));
}

} // namespace

// Lets Write be carried as a QVariant in the test data table. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Write)

// Every write a recordset stores in a table of the book leaves one log row
// per column whose value it changed, in the write's own transaction.
class TestChangeLog : public QObject {
    Q_OBJECT
private slots:
    void additionLogsEveryValueGiven()
    {
        TestDatabase db;
        Recordset rs;
        rs.openTable(Pay, Desk(QStringLiteral("Administrator")), LockKind::Optimistic);
        rs.addNew();
        rs.setField(0, QStringLiteral("E1"));
        rs.setField(1, QStringLiteral("张三"));
        rs.setField(2, QString()); // an empty box is no value to tell
        rs.setField(3, QStringLiteral("3000"));
        rs.setField(12, QDate(2005, 1, 31));
        rs.update();
        const QString row = QStringLiteral("Administrator|员工工资|E1|张三 2005-01-31|添加|");
        QCOMPARE(LoggedChanges(db), (QStringList{row + QStringLiteral("员工编号||E1"), row + QStringLiteral("员工姓名||张三"),
                                                 row + QStringLiteral("底薪||3000"),
                                                 row + QStringLiteral("计发时间||2005-01-31")}));
        // The time of the write by the platform's clock (TestDatabase's).
        QCOMPARE(db.scalar(QStringLiteral("SELECT min(时间) FROM 修改记录")).toDateTime(),
                 QDateTime(QDate(2026, 12, 22), QTime(9, 30)));
        // With the earliest and the latest time equal, all the log rows of the write carry the
        // same time.
        QCOMPARE(db.scalar(QStringLiteral("SELECT max(时间) FROM 修改记录")).toDateTime(),
                 QDateTime(QDate(2026, 12, 22), QTime(9, 30)));
    }

    void changeLogsTheColumnsItChanged_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("logged");
        const QString row = QStringLiteral("U|员工工资|E1|张三 2005-01-31|修改|");
        QTest::newRow("base pay raised") << 3 << QVariant(QStringLiteral("3500")) << QStringList{row + "底薪|3000|3500"};
        // The field is set as text against a stored number; 3000 equals 3000, so no line is
        // expected.
        QTest::newRow("the same base pay typed again") << 3 << QVariant(QStringLiteral("3000")) << QStringList{};
        // No value and empty text count as the same here, so replacing one with the other is no
        // change to log.
        QTest::newRow("no value over the empty text") << 2 << QVariant() << QStringList{};
        QTest::newRow("a bonus where there was none") << 7 << QVariant(QStringLiteral("200"))
                                                     << QStringList{row + "奖金||200"};
        // The row is still named 张三 although the write empties the name: the row name comes from
        // the values before the change. The moved pay date below shows the same, keeping
        // 2005-01-31 in the name.
        QTest::newRow("name emptied") << 1 << QVariant(QString()) << QStringList{row + "员工姓名|张三|"};
        QTest::newRow("pay date moved") << 12 << QVariant(QDate(2005, 2, 28))
                                        << QStringList{row + "计发时间|2005-01-31|2005-02-28"};
    }
    void changeLogsTheColumnsItChanged()
    {
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(QStringList, logged);
        TestDatabase db;
        AddPayRow(db);
        Recordset rs;
        rs.openTable(Pay, Desk(QStringLiteral("U")), LockKind::Optimistic);
        // Setting a field without addNew() edits the current row, which right after openTable() is
        // the only one in the table.
        rs.setField(column, value);
        rs.update();
        QCOMPARE(LoggedChanges(db), logged);
    }

    void numbersLoggedToFifteenDigits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("logged");
        QTest::newRow("a whole number") << 3500.0 << "3500";
        QTest::newRow("a fraction") << 3500.25 << "3500.25";
        // The sum is held as 0.30000000000000004; cut to fifteen significant digits it reads 0.3.
        QTest::newRow("a sum's binary rest dropped") << 0.1 + 0.2 << "0.3";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("fifteen whole digits") << 999999999999999.0 << "999999999999999";
        // 1e15 has sixteen whole digits, one more than the fifteen kept, so it is written with an
        // exponent, while 999999999999999 still fits.
        QTest::newRow("sixteen whole digits") << 1e15 << "1e+15";
        // The value has fifteen whole digits and an exact binary half. It is expected to round
        // away from zero, to ...121; rounding halves to even would give ...120.
        QTest::newRow("a half past the fifteenth digit") << -292412377032120.5 << "-292412377032121";
    }
    void numbersLoggedToFifteenDigits()
    {
        QFETCH(double, value);
        QFETCH(QString, logged);
        TestDatabase db;
        AddPayRow(db);
        Recordset rs;
        rs.openTable(Pay, Desk(QStringLiteral("U")), LockKind::Optimistic);
        rs.setField(3, value);
        rs.update();
        QCOMPARE(LoggedChanges(db), QStringList{QStringLiteral("U|员工工资|E1|张三 2005-01-31|修改|底薪|3000|") + logged});
    }

    void deletionLogsEveryValueItHeld()
    {
        TestDatabase db;
        AddPayRow(db);
        Recordset rs;
        rs.openTable(Pay, Desk(QStringLiteral("U")), LockKind::Optimistic);
        rs.deleteCurrent();
        const QString row = QStringLiteral("U|员工工资|E1|张三 2005-01-31|删除|");
        QCOMPARE(LoggedChanges(db), (QStringList{row + "员工编号|E1|", row + "员工姓名|张三|", row + "底薪|3000|",
                                                 row + "实发工资|3000|", row + "计发时间|2005-01-31|"}));
    }

    // The change of 用户口令 is logged as having happened, but old and new value both stay empty, so
    // neither form of the password can be read in the log. The number is empty as well; the user
    // name serves as the row name.
    void passwordLoggedWithoutItsValues()
    {
        TestDatabase db;
        db.addUser(QStringLiteral("Clerk"), QStringLiteral("old"), QStringLiteral("Guest"));
        Recordset rs;
        rs.openTable(QStringLiteral("管理用户"), Desk(QStringLiteral("Clerk")), LockKind::Optimistic);
        rs.setField(1, QStringLiteral("new-stored-form"));
        rs.update();
        QCOMPARE(LoggedChanges(db), QStringList{QStringLiteral("Clerk|管理用户||Clerk|修改|用户口令||")});
    }

    void refusedWriteLogsNothing_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a required value left empty") << "required";
        QTest::newRow("the row changed at another desk") << "row changed";
        QTest::newRow("the book busy at another desk") << "busy";
    }
    void refusedWriteLogsNothing()
    {
        QFETCH(QString, refusal);
        TestDatabase db;
        AddPayRow(db);
        const QList<QVariantList> before = db.rows(QStringLiteral("SELECT * FROM 员工工资"));
        Recordset rs;
        rs.openTable(Pay, Desk(QStringLiteral("U")), LockKind::Optimistic);
        // The edit is begun before any of the three obstacles is set up, so the refusal has to
        // come from update().
        rs.setField(3, QStringLiteral("3500"));
        if (refusal == u"required") {
            rs.setField(0, QString());
            VERIFY_DB_ERROR(rs.update(), DbError::ValueRefused);
        } else if (refusal == u"row changed") {
            // Changes the row behind the recordset, which still holds the base pay of 3000 it
            // read.
            db.execute(QStringLiteral("UPDATE 员工工资 SET 底薪 = 3100"));
            VERIFY_DB_ERROR(rs.update(), DbError::RowChanged);
        } else {
            // The lock lives only in this branch, so it is released before the checks below read
            // the book.
            const BookWriteLock lock(db.book());
            try {
                rs.update();
                QFAIL("stored while the book was busy");
            } catch (const DbError &error) {
                QVERIFY(error.isBusy());
            }
        }
        QCOMPARE(LoggedChanges(db), QStringList{});
        // In the "row changed" case the other desk's 3100 is rightly stored, so the table no
        // longer equals the earlier copy.
        if (refusal != u"row changed")
            QCOMPARE(db.rows(QStringLiteral("SELECT * FROM 员工工资")), before);
    }

    // The log's insert is the write's last statement (on a server sent
    // with the COMMIT): its failure stores neither the write nor a log row,
    // is told as the engine tells it, and the same save stores once mended.
    void failedLogInsertStoresNothing_data() { WriteRows(); }
    void failedLogInsertStoresNothing()
    {
        QFETCH(Write, write);
        TestDatabase db;
        AddPayRow(db);
        const QList<QVariantList> before = db.rows(QStringLiteral("SELECT * FROM 员工工资"));
        // Only INSERT on the log table is broken, so the write to the pay table goes through first
        // and has to be undone.
        BreakStores(db, QStringLiteral("修改记录"), {QStringLiteral("INSERT")});
        Recordset rs;
        rs.openTable(Pay, Desk(QStringLiteral("U")), LockKind::Optimistic);
        try {
            Store(rs, write);
            QFAIL("stored while its log rows could not be");
        } catch (const DbError &error) {
            QCOMPARE(error.number(), BrokenStoreError().number());
            QCOMPARE(error.text(), BrokenStoreError().text());
            QVERIFY(!error.connectionLost());
        }
        QCOMPARE(db.rows(QStringLiteral("SELECT * FROM 员工工资")), before);
        QCOMPARE(LoggedChanges(db), QStringList{});

        RepairStores(db, QStringLiteral("修改记录"), {QStringLiteral("INSERT")});
        // Same recordset, same write: the log must hold the lines of one write, with nothing left
        // over from the failed try.
        Store(rs, write);
        QCOMPARE(LoggedChanges(db), LogOf(write));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 员工工资")).toInt(), PayRowsAfter(write));
    }

    // A commit refused after the write and its log rows went through stores
    // neither and is told as refused (not as an unanswered commit).
    void refusedCommitStoresNothing_data() { WriteRows(); }
    void refusedCommitStoresNothing()
    {
        QFETCH(Write, write);
        // The refusal is built from a PostgreSQL constraint trigger, so a file book has no such
        // case.
        if (!TestDatabase::onServer())
            QSKIP("a commit refused by the server's deferred check");
        TestDatabase db;
        AddPayRow(db);
        const QList<QVariantList> before = db.rows(QStringLiteral("SELECT * FROM 员工工资"));
        RefuseCommitsOfLogRows(db);
        Recordset rs;
        rs.openTable(Pay, Desk(QStringLiteral("U")), LockKind::Optimistic);
        try {
            Store(rs, write);
            QFAIL("a refused commit told as stored");
        } catch (const DbError &error) {
            // The trigger's own message must arrive unchanged, and the connection must not be
            // reported as lost, since the server did answer.
            QCOMPARE(error.text(), QStringLiteral("refused at commit"));
            QVERIFY(!error.connectionLost());
        }
        QCOMPARE(db.rows(QStringLiteral("SELECT * FROM 员工工资")), before);
        QCOMPARE(LoggedChanges(db), QStringList{});

        db.execute(QStringLiteral("DROP TRIGGER refused ON 修改记录"));
        Store(rs, write);
        QCOMPARE(LoggedChanges(db), LogOf(write));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 员工工资")).toInt(), PayRowsAfter(write));
    }

    // The statement trace shows what a save sent, its log insert with it.
    void traceShowsTheLogInsert()
    {
        TestDatabase db;
        AddPayRow(db);
        Recordset rs;
        rs.openTable(Pay, Desk(QStringLiteral("U")), LockKind::Optimistic);
        QStringList traced;
        ModMain::DBConn().engine().setTrace([&traced](const QString &sql) { traced << sql; });
        rs.setField(3, QStringLiteral("3500"));
        rs.update();
        // The callback refers to the local list, so it is taken off before that list goes out of
        // scope.
        ModMain::DBConn().engine().setTrace({});
        // Gives the position of the first traced statement with this beginning, or traced.size()
        // when there is none.
        const auto sent = [&traced](const QString &start) {
            return std::find_if(traced.begin(), traced.end(), [&start](const QString &sql) { return sql.startsWith(start); })
                   - traced.begin();
        };
        const qsizetype update = sent(QStringLiteral("UPDATE \"员工工资\""));
        const qsizetype log = sent(QStringLiteral("INSERT INTO \"修改记录\""));
        // Also fails when either statement is missing: a missing log insert gives log == size, and
        // a missing update gives update == size, which cannot be below log.
        QVERIFY2(update < log && log < traced.size(), qPrintable(traced.join(u'\n')));
    }

    void logCannotBeChangedOrDeleted()
    {
        TestDatabase db;
        AddPayRow(db);
        Recordset pay;
        pay.openTable(Pay, Desk(QStringLiteral("U")), LockKind::Optimistic);
        pay.setField(3, QStringLiteral("3500"));
        pay.update();
        Recordset log;
        log.openTable(QStringLiteral("修改记录"), ModMain::DBConn(), LockKind::Optimistic);
        QCOMPARE(log.recordCount(), 1);
        // Each of the three is refused at the call itself, before any update(), and the log line
        // of the raise must survive unaltered.
        VERIFY_DB_ERROR(log.setField(7, QStringLiteral("3000")), DbError::NotAllowed);
        VERIFY_DB_ERROR(log.deleteCurrent(), DbError::NotAllowed);
        VERIFY_DB_ERROR(log.addNew(), DbError::NotAllowed);
        QCOMPARE(LoggedChanges(db), QStringList{QStringLiteral("U|员工工资|E1|张三 2005-01-31|修改|底薪|3000|3500")});
    }

    // Each desk's connection names its own signed-in user.
    void twoDesksEachUnderTheirOwnUser()
    {
        TestDatabase db;
        AddPayRow(db);
        // A second connection to the same book with its own user. Calling Desk() later for 王五 must
        // not change the name it logs under.
        Connection other;
        other.open(db.book());
        other.setActor(QStringLiteral("李四"));
        Recordset here;
        here.openTable(Pay, Desk(QStringLiteral("王五")), LockKind::Optimistic);
        here.setField(3, QStringLiteral("3500"));
        here.update();
        Recordset there;
        // Opened after the first desk has saved, so it reads the row with that change already in
        // it and its own save is not refused as stale.
        there.openTable(Pay, other, LockKind::Optimistic);
        there.setField(7, QStringLiteral("100"));
        there.update();
        const QString row = QStringLiteral("|员工工资|E1|张三 2005-01-31|修改|");
        QCOMPARE(LoggedChanges(db), (QStringList{"王五" + row + "底薪|3000|3500", "李四" + row + "奖金||100"}));
    }

    void departmentNamedByItsName()
    {
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('销售部')"));
        Recordset rs;
        rs.openTable(QStringLiteral("部门管理"), Desk(QStringLiteral("A")), LockKind::Optimistic);
        rs.setField(0, QStringLiteral("市场部"));
        rs.update();
        // A department has no number, so that part is empty, and the row is named by its old name
        // 销售部 even though the name is the very value changed.
        QCOMPARE(LoggedChanges(db), QStringList{QStringLiteral("A|部门管理||销售部|修改|部门名称|销售部|市场部")});
    }
};

KELVANE_TEST(TestChangeLog)
#include "tst_ChangeLog.moc"
