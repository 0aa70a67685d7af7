/*
 * Opens a Recordset on tables and queries of a test book and checks its moves, additions,
 * deletions, field conversion and error numbers. A case creates its TestDatabase first, puts rows
 * in with plain SQL, and only then opens the recordset on ModMain::DBConn(). What the recordset
 * reports is mostly checked against the book itself, read back through db.scalar or db.rows, so a
 * wrong count or value held in memory cannot pass for a stored one. The slots share no data; each
 * builds its own book.
 */
#include "DbErrors.h"
#include "MessageScript.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/TableDeclaration.h"
#include "shell/ModMain.h"

#include <QTest>
#include <sqlite3.h>

namespace {

const QString Departments = QStringLiteral("部门管理");
const QString Pay = QStringLiteral("员工工资");

// Goes around the recordset on purpose, so that the starting rows do not depend on the code under
// test. An empty list leaves the table as it was created.
void AddDepartments(TestDatabase &db, const QStringList &names)
{
    for (const QString &name : names)
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES (?)"), {name});
}

// Leaves the recordset at the end of its rows, so a caller that needs a current row afterwards has
// to move again. On an empty table moveFirst must not raise, and the loop body never runs.
QStringList Walk(Recordset &rs)
{
    QStringList seen;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        seen << rs.field(0).toString();
    return seen;
}

} // namespace

// In each slot the TestDatabase is declared before the Recordset. Locals are destroyed in reverse
// order, so the recordset goes first, while the book is still there. Keep that order in new slots.
class TestRecordset : public QObject {
    Q_OBJECT
private slots:
    void movesThroughEveryRow_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("empty table") << QStringList{};
        QTest::newRow("one row") << QStringList{QStringLiteral("人事部")};
        QTest::newRow("three rows") << QStringList{QStringLiteral("人事部"), QStringLiteral("财务部"), QStringLiteral("生产部")};
    }
    void movesThroughEveryRow()
    {
        QFETCH(QStringList, rows);
        TestDatabase db;
        AddDepartments(db, rows);
        Recordset rs;
        rs.openTable(Departments, ModMain::DBConn(), LockKind::Pessimistic);
        QCOMPARE(rs.recordCount(), rows.size());
        // No move has been made yet: opening must already have put the recordset on the first row,
        // or at the end when the table is empty.
        QCOMPARE(rs.eof(), rows.isEmpty());
        QCOMPARE(Walk(rs), rows);
        QVERIFY(rs.eof());
        // Past the end another moveNext raises instead of staying put, so a loop has to test eof()
        // before each move.
        VERIFY_DB_ERROR(rs.moveNext(), DbError::NoCurrentRow);
    }

    // A cancelled addition must bring back the row that was current before addNew, not just any
    // row.
    void addThenCancelLeavesNothing()
    {
        TestDatabase db;
        AddDepartments(db, {QStringLiteral("人事部"), QStringLiteral("财务部")});
        Recordset rs;
        rs.openTable(Departments, ModMain::DBConn(), LockKind::Pessimistic);
        // Steps to the second row first; a cancel that fell back to the start would then show 人事部
        // instead of 财务部.
        rs.moveNext();
        rs.addNew();
        rs.setField(0, QStringLiteral("新部门"));
        // A pending value can be read back before it is stored.
        QCOMPARE(rs.field(0).toString(), QStringLiteral("新部门"));
        rs.cancelUpdate();
        QCOMPARE(rs.editMode(), Recordset::EditMode::None);
        QCOMPARE(rs.field(0).toString(), QStringLiteral("财务部"));
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 部门管理")).toInt(), 2);
    }

    // A stored addition becomes the current row at the end. Positions count from 0, so the second
    // row is at 1.
    void addedRowJoinsTheEnd()
    {
        TestDatabase db;
        AddDepartments(db, {QStringLiteral("人事部")});
        Recordset rs;
        rs.openTable(Departments, ModMain::DBConn(), LockKind::Pessimistic);
        rs.addNew();
        rs.setField(0, QStringLiteral("财务部"));
        rs.update();
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.position(), 1);
        QCOMPARE(rs.field(0).toString(), QStringLiteral("财务部"));
        QCOMPARE(Walk(rs), (QStringList{QStringLiteral("人事部"), QStringLiteral("财务部")}));
    }

    // Deleting leaves a gap with no current row until the next move. With A, B, C and deleteAt 1,
    // reading a field raises, and moveNext then lands on C; it must not skip a row because the one
    // before it is gone.
    void deleteThenMove_data()
    {
        QTest::addColumn<int>("deleteAt");
        QTest::addColumn<QString>("afterMove"); // empty: end of the rows
        QTest::newRow("first row") << 0 << QStringLiteral("B");
        QTest::newRow("middle row") << 1 << QStringLiteral("C");
        QTest::newRow("last row") << 2 << QString();
    }
    void deleteThenMove()
    {
        QFETCH(int, deleteAt);
        QFETCH(QString, afterMove);
        TestDatabase db;
        AddDepartments(db, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        Recordset rs;
        rs.openTable(Departments, ModMain::DBConn(), LockKind::Pessimistic);
        for (int i = 0; i < deleteAt; ++i)
            rs.moveNext();
        // The deletion is stored at once, with no update() after it; the count read from the table
        // below relies on that.
        rs.deleteCurrent();
        VERIFY_DB_ERROR(rs.field(0), DbError::NoCurrentRow);
        rs.moveNext();
        QCOMPARE(rs.eof(), afterMove.isEmpty());
        if (!afterMove.isEmpty())
            QCOMPARE(rs.field(0).toString(), afterMove);
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 部门管理")).toInt(), 2);
    }

    // Both values are refused by constraints of the table itself: E001 is already stored, and the
    // empty code fails a CHECK. The engine code tells the two apart, while number() is the same
    // for both.
    void refusedValueKeepsThePendingRow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("engineCode");
        QTest::newRow("repeated code") << QStringLiteral("E001") << SQLITE_CONSTRAINT_UNIQUE;
        QTest::newRow("empty required code") << QString() << SQLITE_CONSTRAINT_CHECK;
    }
    void refusedValueKeepsThePendingRow()
    {
        QFETCH(QString, code);
        QFETCH(int, engineCode);
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 员工档案 (员工编号, 性别, 婚姻状况, 所在部门, 职称) VALUES ('E001','男','已婚','人事部','工程师')"));
        Recordset rs;
        rs.openTable(QStringLiteral("员工档案"), ModMain::DBConn(), LockKind::Optimistic);
        rs.addNew();
        const QStringList values{code, QStringLiteral("张三"), QStringLiteral("女")};
        for (int i = 0; i < values.size(); ++i)
            rs.setField(i, values[i]);
        // Fills these columns as the stored row has them, so that the code is the value left to be
        // refused.
        rs.setField(8, QStringLiteral("未婚"));
        rs.setField(16, QStringLiteral("人事部"));
        rs.setField(18, QStringLiteral("工程师"));
        try {
            rs.update();
            QFAIL("the table took the row");
        } catch (const DbError &error) {
            QCOMPARE(error.number(), DbError::ValueRefused);
            // Compares with the bare number as well, so that changing the constant's value cannot
            // go unnoticed.
            QCOMPARE(error.number(), qint32(-2147217887));
            QCOMPARE(error.engineCode(), engineCode);
        }
        // The refused row stays pending with its typed values, so the caller can correct it and
        // call update() again, or cancel it. The book still holds just the one row inserted by
        // SQL.
        QCOMPARE(rs.editMode(), Recordset::EditMode::Adding);
        QCOMPARE(rs.field(1).toString(), QStringLiteral("张三"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 员工档案")).toInt(), 1);
        rs.cancelUpdate();
        QCOMPARE(rs.recordCount(), 1);
    }

    // Text for a number column is taken whole or not at all. Blanks around it are ignored and D
    // counts as an exponent letter, so "1.5D3" becomes 1.5 × 1000 = 1500. "12abc" is not cut down
    // to 12, and empty text is not read as zero.
    void numericColumnTakesOnlyNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("stored");
        QTest::newRow("whole number") << QStringLiteral("5200") << true << 5200.0;
        QTest::newRow("blanks around") << QStringLiteral("  12.5 ") << true << 12.5;
        QTest::newRow("sign and exponent") << QStringLiteral("-3e2") << true << -300.0;
        QTest::newRow("D exponent") << QStringLiteral("1.5D3") << true << 1500.0;
        QTest::newRow("empty text") << QString() << false << 0.0;
        QTest::newRow("blanks only") << QStringLiteral("   ") << false << 0.0;
        QTest::newRow("letters") << QStringLiteral("abc") << false << 0.0;
        QTest::newRow("number then letters") << QStringLiteral("12abc") << false << 0.0;
        QTest::newRow("thousands separator") << QStringLiteral("1,500") << false << 0.0;
        QTest::newRow("two decimal marks") << QStringLiteral("1.2.3") << false << 0.0;
        // The largest double is about 1.8e308, so this overflows; it must be refused, not stored
        // as infinity.
        QTest::newRow("too large for a double") << QStringLiteral("1e999") << false << 0.0;
    }
    void numericColumnTakesOnlyNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(double, stored);
        TestDatabase db;
        Recordset rs;
        rs.openTable(Pay, ModMain::DBConn(), LockKind::Optimistic);
        rs.addNew();
        rs.setField(0, QStringLiteral("E001"));
        try {
            // The refusal comes from setField, before anything is sent to the book, so the pending
            // addition survives it.
            rs.setField(3, typed);
            QVERIFY(accepted);
        } catch (const DbError &error) {
            QVERIFY(!accepted);
            QCOMPARE(error.number(), DbError::TypeMismatch);
            QCOMPARE(error.number(), qint32(-2147352571));
        }
        // Runs in both cases. After a refusal the column was never set, so the row is stored with
        // 底薪 NULL, not with zero or part of the text.
        rs.update();
        const QVariant value = db.scalar(QStringLiteral("SELECT 底薪 FROM 员工工资"));
        if (accepted)
            QCOMPARE(value.toDouble(), stored);
        else
            QVERIFY(value.isNull());
    }

    // The kind a column is declared with decides, whatever type its table
    // was created with; the created type only speaks for undeclared tables.
    void numericColumnKnownFromDeclaration_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("refused");
        QTest::newRow("declared number, created text") << QStringLiteral("申报表") << QStringLiteral("数量") << true;
        QTest::newRow("declared text, created real") << QStringLiteral("申报表") << QStringLiteral("说明") << false;
        QTest::newRow("undeclared, created real") << QStringLiteral("未申报表") << QStringLiteral("数量") << true;
        QTest::newRow("undeclared, created text") << QStringLiteral("未申报表") << QStringLiteral("说明") << false;
    }
    void numericColumnKnownFromDeclaration()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(bool, refused);
        TestDatabase db;
        // Declares just one of the two tables; 未申报表 has to be judged by the types it was created
        // with.
        DeclareBookTables({TableSpec{QStringLiteral("申报表"),
                                     {ColumnSpec{QStringLiteral("数量"), ColumnKind::Number},
                                      ColumnSpec{QStringLiteral("说明"), ColumnKind::Text}},
                                     {}}});
        // The created types are the reverse of the declared kinds, so the outcome shows which of
        // the two decided.
        db.execute(QStringLiteral("CREATE TABLE 申报表 (数量 TEXT, 说明 REAL)"));
        db.execute(QStringLiteral("CREATE TABLE 未申报表 (数量 REAL, 说明 TEXT)"));
        Recordset rs;
        rs.openTable(table, ModMain::DBConn(), LockKind::Optimistic);
        rs.addNew();
        if (refused) {
            VERIFY_DB_ERROR(rs.setField(column, QStringLiteral("十二")), DbError::TypeMismatch);
        } else {
            rs.setField(column, QStringLiteral("十二"));
            rs.update();
            // SQLite keeps text that is not a number as text even in a REAL column, so the value
            // comes back unchanged.
            QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(column, table)).toString(), QStringLiteral("十二"));
        }
    }

    // The typed text is bound to the ? and compared with =, so quotes need no doubling and % and _
    // are ordinary characters. "a_c" must not find the stored "abc", which a pattern match would.
    void parametersAreMatchedAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("found");
        QTest::newRow("quote") << QStringLiteral("O'Brien") << 1;
        QTest::newRow("percent sign") << QStringLiteral("100%") << 1;
        QTest::newRow("percent alone") << QStringLiteral("%") << 0;
        QTest::newRow("underscore") << QStringLiteral("a_c") << 0;
        QTest::newRow("injection attempt") << QStringLiteral("x' OR '1'='1") << 0;
    }
    void parametersAreMatchedAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, found);
        TestDatabase db;
        AddDepartments(db, {QStringLiteral("O'Brien"), QStringLiteral("100%"), QStringLiteral("abc")});
        Recordset rs;
        rs.open(RecordSource::Query(Departments, {QStringLiteral("部门名称")}, QStringLiteral("部门名称 = ?"), {typed}),
                ModMain::DBConn(), LockKind::Pessimistic);
        QCOMPARE(rs.recordCount(), found);
        if (found)
            QCOMPARE(rs.field(0).toString(), typed);
    }

    // A field can be reached by position, counted from 0, or by column name. With 27 columns the
    // last position is 26, so a column added to this table changes the numbers here.
    void fieldsByPositionAndName()
    {
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 员工档案 (员工编号, 性别, 婚姻状况, 所在部门, 职称, 排班) VALUES ('E1','男','已婚','人事部','工程师','夜班')"));
        Recordset rs;
        rs.openTable(QStringLiteral("员工档案"), ModMain::DBConn(), LockKind::Optimistic);
        QCOMPARE(rs.fieldCount(), 27);
        QCOMPARE(rs.fieldName(26), QStringLiteral("排班"));
        QCOMPARE(rs.field(QStringLiteral("排班")).toString(), QStringLiteral("夜班"));
        QCOMPARE(rs.field(0).toString(), QStringLiteral("E1"));
        // The insert above left this column out; a missing value must read as null, not as empty
        // text.
        QVERIFY(rs.field(1).isNull());
        rs.setField(QStringLiteral("排班"), QStringLiteral("上午"));
        // A QDate is stored as ISO text with padded month and day: 1990, 5, 1 becomes 1990-05-01.
        rs.setField(4, QDate(1990, 5, 1));
        rs.update();
        QCOMPARE(db.rows(QStringLiteral("SELECT 排班, 出生日期 FROM 员工档案")).first(),
                 (QVariantList{QStringLiteral("上午"), QStringLiteral("1990-05-01")}));
    }

    // When the engine itself fails, its message is passed on unchanged and number() carries the
    // engine's code instead of one of the DbError numbers. The failed open must leave the
    // recordset closed.
    void missingTableCarriesTheEngineMessage()
    {
        TestDatabase db;
        db.execute(QStringLiteral("DROP TABLE 部门管理"));
        Recordset rs;
        try {
            rs.openTable(Departments, ModMain::DBConn(), LockKind::Pessimistic);
            QFAIL("opened a missing table");
        } catch (const DbError &error) {
            QCOMPARE(error.text(), QStringLiteral("no such table: 部门管理"));
            QCOMPARE(error.number(), SQLITE_ERROR);
            QCOMPARE(error.engineCode(), SQLITE_ERROR);
        }
        QVERIFY(!rs.isOpen());
    }

    // A read-only recordset refuses at the first step of a write, in addNew or setField, and does
    // not wait for update().
    void readOnlyRefusesWrites()
    {
        TestDatabase db;
        AddDepartments(db, {QStringLiteral("A")});
        Recordset rs;
        rs.openTable(Departments, ModMain::DBConn(), LockKind::ReadOnly);
        VERIFY_DB_ERROR(rs.addNew(), DbError::NotAllowed);
        VERIFY_DB_ERROR(rs.setField(0, QStringLiteral("B")), DbError::NotAllowed);
        VERIFY_DB_ERROR(rs.deleteCurrent(), DbError::NotAllowed);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 部门名称 FROM 部门管理")).toString(), QStringLiteral("A"));
    }
};

KELVANE_TEST(TestRecordset)
#include "tst_Recordset.moc"
