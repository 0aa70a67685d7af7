/*
 * Has two connections to one book change the same pay rows, and checks that a write based on
 * outdated values is refused instead of overwriting the other desk's work. ShowRow reads a row as
 * a window would, the other desk then writes, and ExpectRowChanged runs the late write. The row
 * must be shown before the other desk writes, or there is no conflict to find. StoredRow reads the
 * book directly to show that a refused write left nothing behind. The last case holds a write lock
 * and repeats the same write after its release.
 */
#include "BookWriteLock.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "shell/ModMain.h"

#include <QTest>
#include <functional>

namespace {

const QString Pay = QStringLiteral("员工工资");
// Positions in the pay table, counted from 0; they have to follow its column order.
constexpr int Code = 0;
constexpr int Name = 1;
constexpr int BasePay = 3;

// Each row gets base pay 1000 and a name made from its code, such as 姓名E1. Other columns such as
// 补贴 are not set; the delete cases rely on that one being NULL.
void AddPayRows(TestDatabase &db, const QStringList &codes)
{
    for (const QString &code : codes)
        db.execute(QStringLiteral("INSERT INTO 员工工资 (员工编号, 员工姓名, 底薪) VALUES (?, ?, 1000)"),
                   {code, QStringLiteral("姓名") + code});
}

// Opens `rs` on the pay table and makes the row with `code` current, its
// values read as a window showing it reads them.
void ShowRow(Recordset &rs, Connection &connection, const QString &code)
{
    rs.openTable(Pay, connection, LockKind::Optimistic);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (rs.field(Code).toString() == code)
            return;
    QFAIL("row not found");
}

// The rowid comes first and the code second, so first() gives the rowid and mid(2) the name and
// base pay. A code that is not in the table gives an empty list.
QVariantList StoredRow(TestDatabase &db, const QString &code)
{
    const QList<QVariantList> rows =
        db.rows(QStringLiteral("SELECT rowid, 员工编号, 员工姓名, 底薪 FROM 员工工资 WHERE 员工编号=?"), {code});
    return rows.isEmpty() ? QVariantList{} : rows.first();
}

// Takes the write as a function so that the try block surrounds just that call. Engine code 0 says
// that no engine error lies behind the refusal, and isBusy() must be false so that it is not
// mistaken for a held lock.
void ExpectRowChanged(const std::function<void()> &write)
{
    try {
        write();
        QFAIL("the write went through");
    } catch (const DbError &error) {
        QCOMPARE(error.number(), DbError::RowChanged);
        QCOMPARE(error.number(), qint32(-2147217864));
        QCOMPARE(error.engineCode(), 0);
        QCOMPARE(error.text(), QStringLiteral("该记录已被其他用户修改或删除"));
        QVERIFY(!error.isBusy());
    }
}

} // namespace

class TestRecordsetTwoDesks : public QObject {
    Q_OBJECT
private slots:
    // The two desks change different columns, and the second write is refused all the same: the
    // whole row counts, not just the column being written.
    void lostUpdateIsRefused()
    {
        TestDatabase db;
        AddPayRows(db, {QStringLiteral("E1"), QStringLiteral("E2")});
        Connection deskB;
        deskB.open(db.book());
        Recordset a;
        Recordset b;
        // Both desks read the row before either writes, so both start from the same values.
        ShowRow(a, ModMain::DBConn(), QStringLiteral("E1"));
        ShowRow(b, deskB, QStringLiteral("E1"));

        a.setField(Name, QStringLiteral("甲改的名字"));
        a.update();
        b.setField(BasePay, QStringLiteral("2000"));
        ExpectRowChanged([&] { b.update(); });

        QCOMPARE(StoredRow(db, QStringLiteral("E1")).mid(2), (QVariantList{QStringLiteral("甲改的名字"), 1000.0}));
        // After the refusal the change stays pending with its typed value 2000, while the book
        // keeps the first desk's name and base pay 1000.
        QCOMPARE(b.editMode(), Recordset::EditMode::Editing);
        QCOMPARE(b.field(BasePay).toDouble(), 2000.0);
        // Dropping the change alone does not lift the refusal, as the next slot shows. Reading the
        // field afterwards takes in the row as it now stands, and the second save is then made on
        // current values.
        b.cancelUpdate();
        QCOMPARE(b.field(Name).toString(), QStringLiteral("甲改的名字"));
        b.setField(BasePay, QStringLiteral("2000"));
        b.update();
        QCOMPARE(StoredRow(db, QStringLiteral("E1")).mid(2), (QVariantList{QStringLiteral("甲改的名字"), 2000.0}));
    }

    // Once refused, a row must stay refused until its values are read again. Otherwise a second
    // click on save would overwrite the other desk's change with values from an old display.
    void refusedRowStaysRefusedUntilReadAgain_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("change retried") << QStringLiteral("change") << false;
        QTest::newRow("change cancelled, then changed again") << QStringLiteral("change") << true;
        QTest::newRow("delete, then a change") << QStringLiteral("delete") << false;
    }
    void refusedRowStaysRefusedUntilReadAgain()
    {
        QFETCH(QString, refused);
        QFETCH(bool, cancelled);
        TestDatabase db;
        AddPayRows(db, {QStringLiteral("E1")});
        Connection deskB;
        deskB.open(db.book());
        Recordset a;
        ShowRow(a, ModMain::DBConn(), QStringLiteral("E1"));
        deskB.execute(QStringLiteral("UPDATE 员工工资 SET 员工姓名='乙改的名字'"));
        // Kept with its rowid, to show later that none of the refused writes touched the row.
        const QVariantList changed = StoredRow(db, QStringLiteral("E1"));

        if (refused == u"change") {
            a.setField(BasePay, QStringLiteral("2000"));
            ExpectRowChanged([&] { a.update(); });
            if (cancelled)
                a.cancelUpdate();
        } else {
            ExpectRowChanged([&] { a.deleteCurrent(); });
        }
        // The window still shows the old values and stores them again.
        a.setField(Name, QStringLiteral("甲看到的名字"));
        // No field is read between the refusal and this point, not even after a cancel. Adding a
        // read here would defeat the case.
        a.setField(BasePay, QStringLiteral("2000"));
        ExpectRowChanged([&] { a.update(); });
        QCOMPARE(StoredRow(db, QStringLiteral("E1")), changed);
        // A delete is refused on the same grounds, also while a change is pending.
        ExpectRowChanged([&] { a.deleteCurrent(); });
        QCOMPARE(StoredRow(db, QStringLiteral("E1")), changed);

        // Shown again, the row takes a change made on what it holds now.
        a.cancelUpdate();
        // This read is what makes the save below acceptable, besides checking the name.
        QCOMPARE(a.field(Name).toString(), QStringLiteral("乙改的名字"));
        a.setField(BasePay, QStringLiteral("2000"));
        a.update();
        QCOMPARE(StoredRow(db, QStringLiteral("E1")).mid(2), (QVariantList{QStringLiteral("乙改的名字"), 2000.0}));
    }

    // A matching rowid does not prove that it is the same row. The second desk deletes E3 and adds
    // NEW9, which can get the same rowid; a save meant for E3 must not land on NEW9.
    void rowidReusedForAnotherRowIsNotOverwritten()
    {
        TestDatabase db;
        AddPayRows(db, {QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3")});
        Connection deskB;
        deskB.open(db.book());
        Recordset a;
        // E3 has the largest rowid, the one the file engine hands out again once its row is gone.
        ShowRow(a, ModMain::DBConn(), QStringLiteral("E3"));
        const qint64 rowidOfE3 = StoredRow(db, QStringLiteral("E3")).first().toLongLong();

        Recordset b;
        ShowRow(b, deskB, QStringLiteral("E3"));
        b.deleteCurrent();
        b.addNew();
        b.setField(Code, QStringLiteral("NEW9"));
        b.setField(Name, QStringLiteral("新员工"));
        b.update();
        const QVariantList newRow = StoredRow(db, QStringLiteral("NEW9"));
        // The file engine hands the freed rowid out again; a server never
        // hands a key out twice, and the deleted row is refused all the same.
        if (TestDatabase::onServer())
            QVERIFY(newRow.first().toLongLong() > rowidOfE3);
        else
            QCOMPARE(newRow.first().toLongLong(), rowidOfE3);

        a.setField(BasePay, QStringLiteral("3000"));
        ExpectRowChanged([&] { a.update(); });
        QCOMPARE(StoredRow(db, QStringLiteral("NEW9")), newRow);
        // The refused save must not bring the deleted row back either.
        QVERIFY(StoredRow(db, QStringLiteral("E3")).isEmpty());
    }

    // Reading a row at another desk neither locks nor marks it.
    void changeAfterTheOtherOnlyReadGoesThrough()
    {
        TestDatabase db;
        AddPayRows(db, {QStringLiteral("E1")});
        Connection deskB;
        deskB.open(db.book());
        Recordset a;
        Recordset b;
        ShowRow(a, ModMain::DBConn(), QStringLiteral("E1"));
        ShowRow(b, deskB, QStringLiteral("E1"));
        QCOMPARE(b.field(Name).toString(), QStringLiteral("姓名E1"));

        a.setField(Name, QStringLiteral("新名字"));
        a.update();
        QCOMPARE(StoredRow(db, QStringLiteral("E1")).mid(2), (QVariantList{QStringLiteral("新名字"), 1000.0}));
        // The first save must also have renewed the values the recordset compares with; otherwise
        // its own change of the name would look like another desk's and this second save would be
        // refused.
        a.setField(BasePay, 1500);
        a.update();
        QCOMPARE(StoredRow(db, QStringLiteral("E1")).mid(2), (QVariantList{QStringLiteral("新名字"), 1500.0}));
    }

    void deleteOfARowChangedUnderUsIsRefused_data()
    {
        QTest::addColumn<QString>("otherDesk");
        QTest::newRow("changed by the other desk") << QStringLiteral("UPDATE 员工工资 SET 底薪=5 WHERE 员工编号='E2'");
        QTest::newRow("deleted by the other desk") << QStringLiteral("DELETE FROM 员工工资 WHERE 员工编号='E2'");
        // The column was NULL when the row was shown. In SQL a comparison with NULL is neither
        // true nor false, so a plain = would not do; NULL against 1 has to count as a change.
        QTest::newRow("a NULL filled in") << QStringLiteral("UPDATE 员工工资 SET 补贴=1 WHERE 员工编号='E2'");
    }
    void deleteOfARowChangedUnderUsIsRefused()
    {
        QFETCH(QString, otherDesk);
        TestDatabase db;
        AddPayRows(db, {QStringLiteral("E1"), QStringLiteral("E2")});
        Recordset a;
        ShowRow(a, ModMain::DBConn(), QStringLiteral("E2"));
        const QList<QVariantList> before = db.rows(QStringLiteral("SELECT rowid, * FROM 员工工资"));
        Connection deskB;
        deskB.open(db.book());
        deskB.execute(otherDesk);
        const QList<QVariantList> changed = db.rows(QStringLiteral("SELECT rowid, * FROM 员工工资"));
        // Makes sure the other desk's statement really changed something, so the refusal below has
        // a cause.
        QVERIFY(changed != before);

        ExpectRowChanged([&] { a.deleteCurrent(); });
        QCOMPARE(db.rows(QStringLiteral("SELECT rowid, * FROM 员工工资")), changed);
        // The refused row is still counted, even where the other desk has deleted it.
        QCOMPARE(a.recordCount(), 2);
    }

    // The comparison is made row by row: a change to E2 must not block the deletion of E1. E1
    // still has its NULL 补贴, so NULL against NULL must count as unchanged.
    void deleteOfAnUnchangedRowGoesThrough()
    {
        TestDatabase db;
        AddPayRows(db, {QStringLiteral("E1"), QStringLiteral("E2")});
        Recordset a;
        ShowRow(a, ModMain::DBConn(), QStringLiteral("E1"));
        Connection deskB;
        deskB.open(db.book());
        deskB.execute(QStringLiteral("UPDATE 员工工资 SET 底薪=5 WHERE 员工编号='E2'"));
        a.deleteCurrent();
        QCOMPARE(db.rows(QStringLiteral("SELECT 员工编号 FROM 员工工资")), QList<QVariantList>{{QStringLiteral("E2")}});
    }

    // A held lock is a passing trouble, unlike a changed row: nothing is written, the pending row
    // is kept, and the same call succeeds once the lock is gone.
    void busyBookWritesNothingAndKeepsThePendingRow_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("save a change") << QStringLiteral("change");
        QTest::newRow("save an addition") << QStringLiteral("addition");
        QTest::newRow("delete") << QStringLiteral("delete");
    }
    void busyBookWritesNothingAndKeepsThePendingRow()
    {
        QFETCH(QString, write);
        TestDatabase db;
        AddPayRows(db, {QStringLiteral("E1")});
        Recordset rs;
        ShowRow(rs, ModMain::DBConn(), QStringLiteral("E1"));
        // The change or addition is prepared before the lock is taken, so only the write itself
        // meets it. For a delete there is nothing to prepare.
        if (write == u"change") {
            rs.setField(Name, QStringLiteral("改名"));
        } else if (write == u"addition") {
            rs.addNew();
            rs.setField(Code, QStringLiteral("E2"));
        }
        // Called twice, under the lock and after it, without setting any field again; the second
        // call therefore depends on what the first one left pending.
        auto store = [&] {
            if (write == u"delete")
                rs.deleteCurrent();
            else
                rs.update();
        };
        const QList<QVariantList> before = db.rows(QStringLiteral("SELECT rowid, * FROM 员工工资"));
        const Recordset::EditMode mode = rs.editMode();

        BookWriteLock lock(db.book());
        try {
            store();
            QFAIL("the write went through a held lock");
        } catch (const DbError &error) {
            QVERIFY(error.isBusy());
            QCOMPARE(error.engineCode(), BusyEngineCode());
            QCOMPARE(error.number(), 5);
        }
        lock.release();
        QCOMPARE(db.rows(QStringLiteral("SELECT rowid, * FROM 员工工资")), before);
        QCOMPARE(rs.editMode(), mode);
        // The count is 1 in all three cases: a pending addition is not counted yet, and a delete
        // that failed has not dropped its row.
        QCOMPARE(rs.recordCount(), 1);

        // No row is read again first: unlike a changed row, a busy book does not make the
        // recordset refuse later writes.
        store();
        if (write == u"change")
            QCOMPARE(db.rows(QStringLiteral("SELECT 员工编号 || 员工姓名 FROM 员工工资")),
                     QList<QVariantList>{{QStringLiteral("E1改名")}});
        else if (write == u"addition")
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 员工工资")).toInt(), 2);
        else
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 员工工资")).toInt(), 0);
    }
};

KELVANE_TEST(TestRecordsetTwoDesks)
#include "tst_RecordsetTwoDesks.moc"
