/*
 * Runs data-driven Qt tests of writes, reads, locks and lookups through Recordset and Statement on
 * whichever engine the run uses. Each test makes its TestDatabase before it touches
 * ModMain::DBConn(), then works through a Recordset on that connection. Where a second desk is
 * needed, another Connection is opened on db.book(), and its changes come after the Recordset is
 * opened, so that they happen behind its back. Expected results are shared by both engines; where
 * they part, ByEngine or TestDatabase::onServer() picks the one that applies.
 */
#include "BookWriteLock.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/ServerSql.h"
#include "platform/Statement.h"
#include "shell/ModMain.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <bit>
#include <sqlite3.h>

// Where the two engines could differ, what the program gets from each: the
// same numbers, rows and values on a file book and on a server book; only
// the engine's own code differs.
namespace {

const QString Employees = QStringLiteral("员工档案");
const QString Users = QStringLiteral("管理用户");
const QString Departments = QStringLiteral("部门管理");
const QString Pay = QStringLiteral("员工工资");
// busyWrite sets this wait on the program's connection again after cutting it to 1 for a row lock.
// It is a number of its own here, not one read back from the connection.
constexpr int ProgramLockWaitMs = 5000;

// Both arguments are worked out whatever the engine, so a data row can carry the two codes side by
// side and the choice falls only when the test compares.
int ByEngine(int file, int server)
{
    return TestDatabase::onServer() ? server : file;
}

// An employee row with every required value.
QVariantMap Employee(const QVariant &code)
{
    QVariantMap values{{QStringLiteral("员工姓名"), QStringLiteral("张三")},
                       {QStringLiteral("性别"), QStringLiteral("女")},
                       {QStringLiteral("婚姻状况"), QStringLiteral("未婚")},
                       {QStringLiteral("所在部门"), QStringLiteral("人事部")},
                       {QStringLiteral("职称"), QStringLiteral("工程师")}};
    // An invalid QVariant leaves the column out altogether, while QVariant(QString()) is valid and
    // goes in as a text without characters. The refusedValue rows need the two kept apart: the
    // first has to meet the NOT NULL rule, the second the CHECK.
    if (code.isValid())
        values.insert(QStringLiteral("员工编号"), code);
    return values;
}

// Binds one mark per value: two entries give "(a,b) VALUES (?,?)". keys() and values() of a
// QVariantMap both follow key order, so the nth mark belongs to the nth column. Table and column
// names go into the SQL text as they are, and the map needs at least one entry, since SQLite takes
// no empty column list.
void Insert(Connection &connection, const QString &table, const QVariantMap &values)
{
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    Statement insert(connection, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(table, values.keys().join(u','), marks.join(u',')));
    insert.bindAll(values.values());
    insert.execute();
}

// Inserts one row per name in list order, which the membership test relies on when it compares
// whole lists; an empty list does nothing.
void AddDepartments(Connection &connection, const QStringList &names)
{
    for (const QString &name : names)
        Insert(connection, Departments, {{QStringLiteral("部门名称"), name}});
}

// Collects the first column of each row from the top and leaves the recordset at its end. Stepping
// over the rows is also what makes one deleted by another desk drop out, so a count taken before
// this walk may still include it.
QStringList Walk(Recordset &rs)
{
    QStringList seen;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        seen << rs.field(0).toString();
    return seen;
}

// Leaves the recordset on the first row whose column holds the value, so that a following setField
// or deleteCurrent acts on that row. Without a match the walk ends at eof and the test is marked
// as failed.
void MoveTo(Recordset &rs, int column, const QString &value)
{
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (rs.field(column).toString() == value)
            return;
    QFAIL(qPrintable(QStringLiteral("no row %1").arg(value)));
}

// Reads the table by SQL instead of through the recordset under test, so entries still pending
// there don't show. The fixed order lets two results be compared as whole lists.
QList<QVariantList> PayRows(TestDatabase &db)
{
    return db.rows(QStringLiteral("SELECT 员工编号, 员工姓名, 底薪 FROM 员工工资 ORDER BY 员工编号"));
}

} // namespace

// Qt Test runs a slot once per row added by its _data partner, and userNameStoredAsTyped, which
// has none, once. Each run makes its own TestDatabase, so row counts can be exact: refusedValue
// expects 1 after its single insert.
class TestEngineDifferences : public QObject {
    Q_OBJECT
private slots:
    // A refused value: the same number on both engines, the engine's own
    // code beside it; nothing stored and the operator's row kept.
    void refusedValue_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("existing");
        QTest::addColumn<QVariantMap>("added");
        QTest::addColumn<int>("fileCode");
        QTest::addColumn<int>("serverCode");
        // The file codes are SQLite's extended results, which name the kind of constraint; plain
        // SQLITE_CONSTRAINT would not tell these rows apart. The server codes come from SQLSTATEs:
        // 23505 for a repeated unique value, 23514 for a failed check, 23502 for a missing
        // required value.
        QTest::newRow("repeated employee code") << Employees << Employee(QStringLiteral("E001"))
                                                << Employee(QStringLiteral("E001")) << SQLITE_CONSTRAINT_UNIQUE
                                                << ServerStateCode("23505");
        QTest::newRow("empty required code") << Employees << Employee(QStringLiteral("E001")) << Employee(QString())
                                             << SQLITE_CONSTRAINT_CHECK << ServerStateCode("23514");
        QTest::newRow("required code never typed") << Employees << Employee(QStringLiteral("E001"))
                                                   << Employee(QVariant()) << SQLITE_CONSTRAINT_NOTNULL
                                                   << ServerStateCode("23502");
        const QVariantMap admin{{QStringLiteral("用户名称"), QStringLiteral("Admin")},
                                {QStringLiteral("用户口令"), QStringLiteral("x")},
                                {QStringLiteral("用户权限"), QStringLiteral("Guest")}};
        // Only the name differs from the stored row, and there only in letter case, so a unique
        // rule that compared exact letters would let this row in.
        QVariantMap otherCase = admin;
        otherCase.insert(QStringLiteral("用户名称"), QStringLiteral("aDMIN"));
        QTest::newRow("user name repeated in other letter case")
            << Users << admin << otherCase << SQLITE_CONSTRAINT_UNIQUE << ServerStateCode("23505");
    }
    void refusedValue()
    {
        QFETCH(QString, table);
        QFETCH(QVariantMap, existing);
        QFETCH(QVariantMap, added);
        QFETCH(int, fileCode);
        QFETCH(int, serverCode);
        TestDatabase db;
        Insert(ModMain::DBConn(), table, existing);
        const QString count = QStringLiteral("SELECT count(*) FROM %1").arg(table);
        Recordset rs;
        // Opened after the existing row is stored, so the recordset starts with one row and must
        // be back at one once the addition is cancelled.
        rs.openTable(table, ModMain::DBConn(), LockKind::Optimistic);
        rs.addNew();
        for (auto value = added.cbegin(); value != added.cend(); ++value)
            rs.setField(value.key(), value.value());
        try {
            rs.update();
            QFAIL("the table took the row");
        } catch (const DbError &error) {
            QCOMPARE(error.number(), DbError::ValueRefused);
            // Pins the number itself, which a comparison with the named constant alone would not
            // do if that constant changed. As a signed 32-bit value it is -2147217887.
            QCOMPARE(error.number(), qint32(0x80040E21));
            QCOMPARE(error.engineCode(), ByEngine(fileCode, serverCode));
            QVERIFY(!error.isBusy());
        }
        QCOMPARE(db.scalar(count).toInt(), 1);
        QCOMPARE(rs.editMode(), Recordset::EditMode::Adding);
        // QVariantMap orders its keys by character code, so the last one is 职称 for an employee and
        // 用户权限 for a user. Neither is the column that caused the refusal, which shows that the
        // rest of the pending row is kept too.
        const QString kept = added.lastKey();
        QCOMPARE(rs.field(kept), added.value(kept));
        rs.cancelUpdate();
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(db.scalar(count).toInt(), 1);
    }

    void textThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("typed");
        QTest::newRow("letters into a pay") << Pay << QStringLiteral("底薪") << QVariant(QStringLiteral("abc"));
        // A scan that stops at the first letter would make 12 of this text. The column must refuse
        // the whole value instead of storing the part that reads as a number.
        QTest::newRow("a number then letters into hours")
            << QStringLiteral("考勤信息") << QStringLiteral("延时加班小时") << QVariant(QStringLiteral("12abc"));
        QTest::newRow("empty text into a pay") << Pay << QStringLiteral("奖金") << QVariant(QString());
        QTest::newRow("a date into a pay") << Pay << QStringLiteral("补贴") << QVariant(QDate(2026, 12, 22));
    }
    void textThatIsNoNumber()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, typed);
        TestDatabase db;
        Recordset rs;
        rs.openTable(table, ModMain::DBConn(), LockKind::Optimistic);
        rs.addNew();
        rs.setField(0, QStringLiteral("E1"));
        try {
            // The refusal has to come from setField itself, before update sends anything to the
            // table, which is why no engine code is compared here.
            rs.setField(column, typed);
            QFAIL("the number column took the value");
        } catch (const DbError &error) {
            QCOMPARE(error.number(), DbError::TypeMismatch);
            QCOMPARE(error.number(), qint32(0x80020005));
        }
        // The refused value must not spoil the new row: it can still be stored, with E1 in the
        // first column and no value, rather than 0, in the number column.
        rs.update();
        QCOMPARE(db.rows(QStringLiteral("SELECT 员工编号, %1 FROM %2").arg(column, table)),
                 (QList<QVariantList>{{QStringLiteral("E1"), QVariant()}}));
    }

    // Rows present at open, plus own additions, minus own deletions; another
    // desk's additions stay out, another desk's deletion leaves once reached.
    // Opened again (a list refresh), the recordset shows the book as it is.
    void membershipUnderAnotherDesk_data()
    {
        QTest::addColumn<QStringList>("otherAdds");
        QTest::addColumn<QStringList>("otherDeletes");
        QTest::addColumn<QStringList>("ownAdds");
        QTest::addColumn<QStringList>("ownDeletes");
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QStringList>("refreshed");
        const QStringList all{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
        QTest::newRow("another desk's additions stay out")
            << QStringList{QStringLiteral("X1"), QStringLiteral("X2")} << QStringList{} << QStringList{} << QStringList{}
            << all << all + QStringList{QStringLiteral("X1"), QStringLiteral("X2")};
        // The two lists differ in order as well as content. The open recordset shows A B C D E F,
        // while a new one shows A B C D X1 E F, because the other desk stored X1 before E and F
        // were added.
        QTest::newRow("own additions join the end")
            << QStringList{QStringLiteral("X1")} << QStringList{} << QStringList{QStringLiteral("E"), QStringLiteral("F")}
            << QStringList{} << all + QStringList{QStringLiteral("E"), QStringLiteral("F")}
            << all + QStringList{QStringLiteral("X1"), QStringLiteral("E"), QStringLiteral("F")};
        QTest::newRow("own deletion leaves")
            << QStringList{} << QStringList{} << QStringList{} << QStringList{QStringLiteral("B")}
            << QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}
            << QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")};
        QTest::newRow("another desk's deletion leaves when reached")
            << QStringList{} << QStringList{QStringLiteral("C")} << QStringList{} << QStringList{}
            << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")}
            << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")};
        // Starting from A B C D, the other desk takes A and adds X1, then this desk adds E and
        // deletes D. The open recordset is left with B C E, and a new one shows B C X1 E.
        QTest::newRow("all at once")
            << QStringList{QStringLiteral("X1")} << QStringList{QStringLiteral("A")} << QStringList{QStringLiteral("E")}
            << QStringList{QStringLiteral("D")} << QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("E")}
            << QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("X1"), QStringLiteral("E")};
    }
    void membershipUnderAnotherDesk()
    {
        QFETCH(QStringList, otherAdds);
        QFETCH(QStringList, otherDeletes);
        QFETCH(QStringList, ownAdds);
        QFETCH(QStringList, ownDeletes);
        QFETCH(QStringList, held);
        QFETCH(QStringList, refreshed);
        TestDatabase db;
        AddDepartments(ModMain::DBConn(), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
        Recordset rs;
        rs.openTable(Departments, ModMain::DBConn(), LockKind::Optimistic);
        QCOMPARE(rs.recordCount(), 4);

        // The recordset is already open here, so its membership is settled before the other desk
        // writes. Opened later, it would simply contain X1 and lack the deleted rows.
        Connection deskB;
        deskB.open(db.book());
        AddDepartments(deskB, otherAdds);
        for (const QString &name : otherDeletes) {
            Statement remove(deskB, QStringLiteral("DELETE FROM 部门管理 WHERE 部门名称 = ?"));
            remove.bind(1, name);
            // execute returns the number of rows affected; 1 proves that the other desk's deletion
            // really took place before the recordset is judged.
            QCOMPARE(remove.execute(), 1);
        }
        for (const QString &name : ownAdds) {
            rs.addNew();
            rs.setField(0, name);
            rs.update();
        }
        for (const QString &name : ownDeletes) {
            MoveTo(rs, 0, name);
            rs.deleteCurrent();
        }
        // A row deleted by the other desk may still be counted until it is reached, so the count
        // is checked before the walk only when there is no such row. After Walk has passed over
        // the rows, the count has to match in every case.
        if (otherDeletes.isEmpty())
            QCOMPARE(rs.recordCount(), 4 + ownAdds.size() - ownDeletes.size());
        QCOMPARE(Walk(rs), held);
        QCOMPARE(rs.recordCount(), held.size());

        Recordset refresh;
        refresh.openTable(Departments, ModMain::DBConn(), LockKind::Optimistic);
        QCOMPARE(Walk(refresh), refreshed);
        // Reading through the other desk's connection as well shows that this desk's additions and
        // deletions reached the book and are not just visible on its own connection.
        Recordset otherDesk;
        otherDesk.openTable(Departments, deskB, LockKind::Optimistic);
        QCOMPARE(Walk(otherDesk), refreshed);
    }

    // Another desk changed or deleted the row since it was read: the change
    // or delete is refused, nothing is written, the operator's entries stay.
    void staleRowIsRefused_data()
    {
        QTest::addColumn<QString>("otherDesk");
        QTest::addColumn<QString>("own");
        // Pairs both acts of the other desk with both own acts, which makes four rows.
        for (const char *own : {"change", "delete"}) {
            QTest::addRow("changed by another desk, own %s", own)
                << QStringLiteral("UPDATE 员工工资 SET 底薪 = 5 WHERE 员工编号 = 'E1'") << QString::fromLatin1(own);
            QTest::addRow("deleted by another desk, own %s", own)
                << QStringLiteral("DELETE FROM 员工工资 WHERE 员工编号 = 'E1'") << QString::fromLatin1(own);
        }
    }
    void staleRowIsRefused()
    {
        QFETCH(QString, otherDesk);
        QFETCH(QString, own);
        TestDatabase db;
        // E2 is left alone by both desks. It stands in the compared lists, so a write that strayed
        // to another row would show.
        for (const QString &code : {QStringLiteral("E1"), QStringLiteral("E2")})
            Insert(ModMain::DBConn(), Pay, {{QStringLiteral("员工编号"), code}, {QStringLiteral("底薪"), 1000.0}});
        Recordset rs;
        rs.openTable(Pay, ModMain::DBConn(), LockKind::Optimistic);
        // The row has to be read before the other desk writes; that way the recordset holds 底薪 as
        // 1000 while the table already has 5, or no such row.
        MoveTo(rs, 0, QStringLiteral("E1"));
        Connection deskB;
        deskB.open(db.book());
        deskB.execute(otherDesk);
        // Taken after the other desk's write, so its change belongs to the expected state: E1 with
        // 5 beside E2, or E2 alone. The refused write must leave exactly that.
        const QList<QVariantList> stored = PayRows(db);

        // This edit touches 员工姓名, whereas the other desk changed 底薪. It is refused all the same,
        // so a change to a different column of the row also counts as a conflict.
        if (own == u"change")
            rs.setField(QStringLiteral("员工姓名"), QStringLiteral("甲改的名字"));
        try {
            if (own == u"change")
                rs.update();
            else
                rs.deleteCurrent();
            QFAIL("the write went through");
        } catch (const DbError &error) {
            QCOMPARE(error.number(), DbError::RowChanged);
            QCOMPARE(error.number(), qint32(0x80040E38));
            // No engine reported an error here: the refusal carries 0 on both engines, so there is
            // no pair of codes to choose from.
            QCOMPARE(error.engineCode(), 0);
            QCOMPARE(error.text(), QStringLiteral("该记录已被其他用户修改或删除"));
            QVERIFY(!error.isBusy());
        }
        QCOMPARE(PayRows(db), stored);
        if (own == u"change") {
            QCOMPARE(rs.editMode(), Recordset::EditMode::Editing);
            QCOMPARE(rs.field(QStringLiteral("员工姓名")).toString(), QStringLiteral("甲改的名字"));
        }
    }

    // Another desk holds the write lock (or, on the server, a program
    // outside the book's lock holds the row): busy after the bounded wait,
    // nothing written, the pending row kept, and the same write goes through
    // once the lock is released.
    void busyWrite_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("rowLock");
        for (const char *write : {"change", "addition", "delete"})
            QTest::addRow("book's write lock held, %s", write) << QString::fromLatin1(write) << false;
        // An addition has no stored row that could be locked, so only change and delete appear
        // here. SELECT ... FOR UPDATE is not part of SQLite's SQL, which keeps these two rows to
        // the server.
        if (TestDatabase::onServer())
            for (const char *write : {"change", "delete"})
                QTest::addRow("row locked by another program, %s", write) << QString::fromLatin1(write) << true;
    }
    void busyWrite()
    {
        QFETCH(QString, write);
        QFETCH(bool, rowLock);
        TestDatabase db;
        Insert(ModMain::DBConn(), Pay, {{QStringLiteral("员工编号"), QStringLiteral("E1")},
                                        {QStringLiteral("员工姓名"), QStringLiteral("张三")},
                                        {QStringLiteral("底薪"), 1000.0}});
        Recordset rs;
        rs.openTable(Pay, ModMain::DBConn(), LockKind::Optimistic);
        // The entries are made before any lock is taken, so the store is the step that meets it. A
        // delete needs no preparation, as the recordset already stands on the only row.
        if (write == u"change") {
            rs.setField(QStringLiteral("员工姓名"), QStringLiteral("改名"));
        } else if (write == u"addition") {
            rs.addNew();
            rs.setField(QStringLiteral("员工编号"), QStringLiteral("E2"));
        }
        // Called once against the lock and once after its release. Nothing is typed in between, so
        // the second call succeeds only if the pending row survived the first.
        auto store = [&] {
            if (write == u"delete")
                rs.deleteCurrent();
            else
                rs.update();
        };
        const QList<QVariantList> before = PayRows(db);
        const Recordset::EditMode mode = rs.editMode();

        std::unique_ptr<BookWriteLock> bookLock;
        Connection rowHolder;
        if (rowLock) {
            rowHolder.open(db.book());
            // The row lock lasts as long as its transaction. Without BEGIN it would end with the
            // SELECT, and the write would find nothing in its way.
            rowHolder.execute(QStringLiteral("BEGIN"));
            rowHolder.execute(QStringLiteral("SELECT 员工编号 FROM 员工工资 WHERE 员工编号 = 'E1' FOR UPDATE"));
            ModMain::DBConn().setLockWait(1);
        } else {
            bookLock = std::make_unique<BookWriteLock>(db.book());
        }
        try {
            store();
            QFAIL("the write went through a held lock");
        } catch (const DbError &error) {
            QVERIFY(error.isBusy());
            // 5 is SQLite's SQLITE_BUSY and the text is SQLite's message for it. A server book
            // must report the same number and text, and only engineCode may differ.
            QCOMPARE(error.number(), 5);
            QCOMPARE(error.text(), QStringLiteral("database is locked"));
            QCOMPARE(error.engineCode(), BusyEngineCode());
        }
        // The lock has to go before the second store, which would otherwise be refused like the
        // first. The row-lock case also puts the longer wait back on the program's connection.
        if (rowLock) {
            rowHolder.execute(QStringLiteral("ROLLBACK"));
            ModMain::DBConn().setLockWait(ProgramLockWaitMs);
        } else {
            bookLock->release();
        }
        QCOMPARE(PayRows(db), before);
        QCOMPARE(rs.editMode(), mode);
        // Holds for an addition too: the pending E2 is not counted until it has been stored.
        QCOMPARE(rs.recordCount(), 1);
        if (write == u"change")
            QCOMPARE(rs.field(QStringLiteral("员工姓名")).toString(), QStringLiteral("改名"));

        store();
        if (write == u"change")
            QCOMPARE(PayRows(db), (QList<QVariantList>{{QStringLiteral("E1"), QStringLiteral("改名"), 1000.0}}));
        else if (write == u"addition")
            QCOMPARE(PayRows(db).size(), 2);
        else
            QVERIFY(PayRows(db).isEmpty());
    }

    // What is stored comes back exactly: numbers to the last bit, dates and
    // date-times as the same text. No date is an empty text in the file and
    // none (NULL) on the server, which keeps dates as dates; both show empty.
    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("read");
        const QString attendance = QStringLiteral("考勤信息");
        // The numbers include 0.1, which has no exact binary form, and the largest finite double.
        // Seventeen significant digits are enough to tell any two doubles apart, so they name the
        // row precisely.
        for (double number : {0.1, 1e-300, 123456789.123456789, -2.5, 1.7976931348623157e308})
            QTest::addRow("number %s", qPrintable(QString::number(number, 'g', 17)))
                << Pay << QStringLiteral("底薪") << QVariant(number) << QVariant(number);
        QTest::newRow("number typed as text") << Pay << QStringLiteral("底薪") << QVariant(QStringLiteral("0.1"))
                                              << QVariant(0.1);
        QTest::newRow("date") << Pay << QStringLiteral("计发时间") << QVariant(QDate(2026, 2, 28))
                              << QVariant(QStringLiteral("2026-02-28"));
        QTest::newRow("date as text") << Pay << QStringLiteral("计发时间") << QVariant(QStringLiteral("1999-12-31"))
                                      << QVariant(QStringLiteral("1999-12-31"));
        QTest::newRow("date-time") << attendance << QStringLiteral("起始时间")
                                   << QVariant(QDateTime(QDate(2026, 12, 22), QTime(9, 30, 15)))
                                   << QVariant(QStringLiteral("2026-12-22 09:30:15"));
        // The two empties differ in type: QVariant() holds none, while the file's value is a
        // QString. The test compares types, so one shared expectation would fail on one of the
        // engines.
        QTest::newRow("empty date") << Pay << QStringLiteral("计发时间") << QVariant(QString())
                                    << (TestDatabase::onServer() ? QVariant() : QVariant(QString()));
        QTest::newRow("text") << Pay << QStringLiteral("员工姓名") << QVariant(QStringLiteral("  张 三 \t"))
                              << QVariant(QStringLiteral("  张 三 \t"));
    }
    void valuesRoundTrip()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, read);
        TestDatabase db;
        {
            // The writing recordset is gone before the reading one opens, so the value compared
            // below was fetched anew and is not the one just typed.
            Recordset rs;
            rs.openTable(table, ModMain::DBConn(), LockKind::Optimistic);
            rs.addNew();
            rs.setField(0, QStringLiteral("E1"));
            rs.setField(column, stored);
            rs.update();
        }
        Recordset rs;
        rs.openTable(table, ModMain::DBConn(), LockKind::Optimistic);
        const QVariant value = rs.field(column);
        // Type and null state are compared first because toString hides them: no value and an
        // empty text both give an empty string, and the text "0.1" would look like the number.
        QCOMPARE(value.typeId(), read.typeId());
        QCOMPARE(value.isNull(), read.isNull());
        // QCOMPARE on doubles allows a small relative difference. Comparing the 64 bits as
        // integers accepts nothing but the identical number.
        if (read.typeId() == QMetaType::Double)
            QCOMPARE(std::bit_cast<quint64>(value.toDouble()), std::bit_cast<quint64>(read.toDouble()));
        else
            QCOMPARE(value.toString(), read.toString());
    }

    // The user name is found whatever its letter case, as a sign-in looks it
    // up, and kept as typed; other texts keep their letter case. Beyond
    // ASCII the engines differ: the file engine folds only the letters A-Z,
    // the server's collation also the case of other letters and the width
    // of full-width letters.
    void letterCase_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found"); // empty: none
        QTest::addColumn<QString>("foundOnServer");
        // For rows where both engines must agree; it fills the file and server expectations with
        // the same text.
        auto same = [](const char *name, const QString &table, const QString &typed, const QString &found) {
            QTest::newRow(name) << table << typed << found << found;
        };
        const QString admin = QStringLiteral("Admin");
        same("user name in lower case", Users, QStringLiteral("admin"), admin);
        same("user name in upper case", Users, QStringLiteral("ADMIN"), admin);
        same("user name as stored", Users, admin, admin);
        same("user name with a trailing blank", Users, QStringLiteral("admin "), QString());
        same("another user name", Users, QStringLiteral("Admins"), QString());
        same("user name with an accent added", Users, QStringLiteral("Ädmin"), QString());
        // The same spelling finds the user Admin above. Finding nothing here shows that ignoring
        // letter case belongs to the user name and not to text columns in general.
        same("department in another case", Departments, QStringLiteral("admin"), QString());
        same("department as stored", Departments, admin, admin);
        QTest::newRow("user name with a capital beyond ASCII")
            << Users << QStringLiteral("ÉLISE") << QString() << QStringLiteral("élise");
        QTest::newRow("user name in full-width letters") << Users << QStringLiteral("ａｄｍｉｎ") << QString() << admin;
    }
    void letterCase()
    {
        QFETCH(QString, table);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        QFETCH(QString, foundOnServer);
        // From here on, found alone carries the expectation for the engine in use.
        if (TestDatabase::onServer())
            found = foundOnServer;
        TestDatabase db;
        if (table == Users) {
            db.addUser(QStringLiteral("Admin"), QStringLiteral("s3cret"), QStringLiteral("Administrators"));
            db.addUser(QStringLiteral("élise"), QStringLiteral("s3cret"), QStringLiteral("Guest"));
        } else {
            AddDepartments(ModMain::DBConn(), {QStringLiteral("Admin")});
        }
        const QString column = ModMain::DBConn().columnNames(table).first();
        Recordset rs;
        // The typed text is bound and compared by the engine, so the column's own collation
        // decides the match. Comparing in C++ would not test that.
        rs.open(RecordSource::Query(table, {column}, column + QStringLiteral(" = ?"), {typed}), ModMain::DBConn(),
                LockKind::ReadOnly);
        QCOMPARE(rs.recordCount(), found.isEmpty() ? 0 : 1);
        // The stored spelling must come back, not the typed one: "ADMIN" finds "Admin".
        if (!found.isEmpty())
            QCOMPARE(rs.field(0).toString(), found);
    }

    // Stores the name through a Recordset, as MiXed, and looks it up as mixed. One comparison thus
    // covers both halves: the row is found despite the case, and its spelling is unchanged.
    void userNameStoredAsTyped()
    {
        TestDatabase db;
        Recordset rs;
        rs.openTable(Users, ModMain::DBConn(), LockKind::Optimistic);
        rs.addNew();
        rs.setField(0, QStringLiteral("MiXed"));
        rs.setField(1, QStringLiteral("x"));
        rs.setField(2, QStringLiteral("Guest"));
        rs.update();
        QCOMPARE(db.rows(QStringLiteral("SELECT 用户名称 FROM 管理用户 WHERE 用户名称 = ?"), {QStringLiteral("mixed")}),
                 QList<QVariantList>{{QStringLiteral("MiXed")}});
    }
};

KELVANE_TEST(TestEngineDifferences)
#include "tst_EngineDifferences.moc"
