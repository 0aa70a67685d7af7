/*
 * Checks which rows a Recordset holds, and in what order, over a table of 3000 rows while other
 * connections add and delete rows. Expected names are read by plain SQL before anyone changes the
 * table, then adjusted for the rows that leave or join, and compared with what the recordset
 * shows. The order of steps matters: the recordset must be open before the other connection
 * writes, because the rows present at that moment decide its membership. The last case closes and
 * reopens the connection under an open recordset.
 */
#include "DbErrors.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "shell/ModMain.h"

#include <QTest>

namespace {

const QString Departments = QStringLiteral("部门管理");
constexpr int Rows = 3000; // several reading chunks

// Rows D00001..D03000 with rowids 1..3000 (the table is new, so either
// engine numbers them from 1 in the order they come); with holes, every
// seventh rowid is missing, so that positions cannot be worked out from rowids.
void AddRows(TestDatabase &db, bool holes)
{
    // The name is D and the last five characters of the padded number: 42 gives '0000042', of
    // length 7, and substr from 7 - 4 = 3 gives '00042'.
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                              "INSERT INTO 部门管理 (部门名称) "
                              "SELECT 'D' || substr('00000' || i, length('00000' || i) - 4) FROM n ORDER BY i"),
               {Rows});
    // Makes sure that each name matches its rowid before any are removed. Cases below address rows
    // by rowid 1 or 3000 and expect the name that goes with it.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 部门管理 WHERE 部门名称 = 'D' || "
                                      "substr('00000' || rowid, length('00000' || rowid) - 4)"))
                 .toInt(),
             Rows);
    // Removes 428 rows and leaves 2572. Rowid 3000 is not a multiple of 7, so the largest rowid is
    // the same in both layouts.
    if (holes)
        db.execute(QStringLiteral("DELETE FROM 部门管理 WHERE rowid % 7 = 0"));
}

// Gives the order the recordset is held to. To stand for the rows at open, it has to be called
// before another connection writes.
QStringList NamesInRowidOrder(TestDatabase &db)
{
    QStringList names;
    for (const QVariantList &row : db.rows(QStringLiteral("SELECT 部门名称 FROM 部门管理 ORDER BY rowid")))
        names << row.first().toString();
    return names;
}

// Reads the whole table from the start, wherever the recordset stood before, and leaves it at the
// end.
QStringList Walk(Recordset &rs)
{
    QStringList seen;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        seen << rs.field(0).toString();
    return seen;
}

void OpenDepartments(Recordset &rs)
{
    rs.openTable(Departments, ModMain::DBConn(), LockKind::Optimistic);
}

} // namespace

class TestRecordsetMembership : public QObject {
    Q_OBJECT
private slots:
    void jumpByPosition_data()
    {
        QTest::addColumn<bool>("holes");
        QTest::addColumn<QString>("where"); // start, middle, end, past the end
        // Dense, the row at position p has rowid p + 1. With holes that fails from position 6 on,
        // which is rowid 8 because 7 is missing. Both layouts must give the same answers.
        for (bool holes : {false, true}) {
            const char *layout = holes ? "rowids with holes" : "dense rowids";
            for (const char *where : {"start", "middle", "end", "past the end"})
                QTest::addRow("%s, %s", layout, where) << holes << QString::fromLatin1(where);
        }
    }
    void jumpByPosition()
    {
        QFETCH(bool, holes);
        QFETCH(QString, where);
        TestDatabase db;
        AddRows(db, holes);
        const QStringList names = NamesInRowidOrder(db);
        const int count = int(names.size());
        // The middle is position 1500 with dense rowids and 1286 with holes. Position count, one
        // past the last row, is a legal target and means the end of the rows.
        const int position = where == u"start" ? 0 : where == u"middle" ? count / 2 : where == u"end" ? count - 1 : count;
        Recordset rs;
        OpenDepartments(rs);
        QCOMPARE(rs.recordCount(), count);
        rs.move(position);
        if (position == count) {
            QVERIFY(rs.eof());
            QCOMPARE(rs.position(), -1);
            // At the end there is no current row, so the checks below do not apply.
            return;
        }
        QCOMPARE(rs.position(), position);
        QCOMPARE(rs.field(0).toString(), names[position]);
        // Moving on from a jump must continue with the row right after it, also where that row had
        // not been read yet.
        rs.moveNext();
        QCOMPARE(rs.eof(), position + 1 == count);
        if (!rs.eof())
            QCOMPARE(rs.field(0).toString(), names[position + 1]);
        QCOMPARE(rs.recordCount(), count);
        // A walk after the jump shows that the rows jumped over are still found, each once and in
        // order.
        QCOMPARE(Walk(rs), names);
        // Together with the jumps above this fixes the range of move(): 0 to count is accepted,
        // anything outside raises.
        VERIFY_DB_ERROR(rs.move(count + 1), DbError::NoCurrentRow);
        VERIFY_DB_ERROR(rs.move(-1), DbError::NoCurrentRow);
    }

    // What a recordset holds while another connection changes its table: the
    // rows present at open, minus those deleted (by anyone) once reached,
    // plus those it adds itself, at the end.
    void membershipWhileOthersChange_data()
    {
        QTest::addColumn<bool>("holes");
        QTest::addColumn<QString>("others");   // SQL run on another connection after open
        QTest::addColumn<QStringList>("gone"); // rows that leave the membership
        QTest::addColumn<QStringList>("added"); // rows the recordset itself adds
        for (bool holes : {false, true}) {
            const QString layout = holes ? QStringLiteral("rowids with holes: ") : QStringLiteral("dense rowids: ");
            QTest::newRow(qPrintable(layout + "rows added by another connection stay out"))
                << holes << QStringLiteral("INSERT INTO 部门管理 VALUES ('X1'), ('X2')") << QStringList{} << QStringList{};
            QTest::newRow(qPrintable(layout + "own additions join the end"))
                << holes << QStringLiteral("INSERT INTO 部门管理 VALUES ('X1')") << QStringList{}
                << QStringList{QStringLiteral("A1"), QStringLiteral("A2")};
            // The three rows lie near the start, in the middle and near the end, so they fall in
            // different reading chunks. None of 2, 1501 and 2999 is a multiple of 7, so the rows
            // exist in both layouts.
            QTest::newRow(qPrintable(layout + "rows deleted by another connection are skipped"))
                << holes << QStringLiteral("DELETE FROM 部门管理 WHERE 部门名称 IN ('D00002', 'D01501', 'D02999')")
                << QStringList{QStringLiteral("D00002"), QStringLiteral("D01501"), QStringLiteral("D02999")}
                << QStringList{};
            // With 2999 and 3000 gone, the file engine gives A1 the rowid 2998 + 1 = 2999, which
            // belonged to a row present at open. A1 must still show once, at the end, as the
            // recordset's own addition.
            QTest::newRow(qPrintable(layout + "own addition takes a rowid another connection freed"))
                << holes << QStringLiteral("DELETE FROM 部门管理 WHERE 部门名称 IN ('D02999', 'D03000')")
                << QStringList{QStringLiteral("D02999"), QStringLiteral("D03000")} << QStringList{QStringLiteral("A1")};
        }
    }
    void membershipWhileOthersChange()
    {
        QFETCH(bool, holes);
        QFETCH(QString, others);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, added);
        TestDatabase db;
        AddRows(db, holes);
        // Taken before the other connection writes, so it holds the rows as they are at open.
        QStringList expected = NamesInRowidOrder(db);
        Recordset rs;
        OpenDepartments(rs);
        const int atOpen = rs.recordCount();

        Connection other;
        other.open(db.book());
        other.execute(others);
        for (const QString &name : added) {
            rs.addNew();
            rs.setField(0, name);
            rs.update();
        }
        // The count is exact at this point only if nobody deleted a row; deletions by others are
        // noticed when the recordset reaches them. With deleted rows it is checked after the walk.
        if (gone.isEmpty())
            QCOMPARE(rs.recordCount(), atOpen + added.size());

        for (const QString &name : gone)
            expected.removeOne(name);
        expected << added;
        QCOMPARE(Walk(rs), expected);
        QCOMPARE(rs.recordCount(), expected.size());
        // Jumps to the last position after the count has shrunk or grown, where an outdated
        // position would miss the last row.
        rs.move(rs.recordCount() - 1);
        QCOMPARE(rs.field(0).toString(), expected.last());
    }

    // The recordset does not know of the deletion when it jumps. It must go on to the next row
    // that exists, and that row takes over the position asked for.
    void jumpOntoARowDeletedByAnotherConnection()
    {
        TestDatabase db;
        AddRows(db, true);
        const QStringList names = NamesInRowidOrder(db);
        const int middle = int(names.size()) / 2;
        Recordset rs;
        OpenDepartments(rs);
        Connection other;
        other.open(db.book());
        other.execute(QStringLiteral("DELETE FROM 部门管理 WHERE 部门名称 = '%1'").arg(names[middle]));
        rs.move(middle);
        QCOMPARE(rs.field(0).toString(), names[middle + 1]);
        QCOMPARE(rs.position(), middle);
        // The count drops by the deleted row once the recordset has read over
        // every stretch of rowids that others changed.
        QStringList expected = names;
        expected.removeAt(middle);
        QCOMPARE(Walk(rs), expected);
        QCOMPARE(rs.recordCount(), expected.size());
    }

    // The engine hands out a rowid up to the largest at open again only after
    // the rows with the largest rowids were deleted; such a rowid counts as
    // present at open, so the new row shows in the place of the deleted one.
    void rowidReusedByAnotherConnectionShowsTheNewRow()
    {
        if (TestDatabase::onServer())
            QSKIP("a server hands out no key twice; the new row is another's addition and stays out");
        TestDatabase db;
        AddRows(db, false);
        Recordset rs;
        OpenDepartments(rs);
        Connection other;
        other.open(db.book());
        // Rowid 3000 is the largest, so the engine gives the next row 2999 + 1 = 3000 again; the
        // scalar below confirms it before the recordset is asked.
        other.execute(QStringLiteral("DELETE FROM 部门管理 WHERE rowid = 3000"));
        other.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('NEW9')"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT rowid FROM 部门管理 WHERE 部门名称 = 'NEW9'")).toInt(), 3000);
        rs.move(Rows - 1);
        QCOMPARE(rs.field(0).toString(), QStringLiteral("NEW9"));
        QCOMPARE(rs.recordCount(), Rows);
    }

    // A recordset belongs to the connection as it was when it was opened. Opening the same book
    // again on the same Connection object does not revive it, whether it moves, reads or writes.
    void reopenedConnectionIsNotUsed_data()
    {
        QTest::addColumn<QString>("use");
        QTest::newRow("move") << QStringLiteral("move");
        QTest::newRow("read the current row again") << QStringLiteral("read");
        QTest::newRow("save a change") << QStringLiteral("save");
    }
    void reopenedConnectionIsNotUsed()
    {
        QFETCH(QString, use);
        TestDatabase db;
        AddRows(db, false);
        Recordset rs;
        OpenDepartments(rs);
        // Starts and drops a change while the first connection is still open, so the recordset has
        // already been used for editing when the connection goes.
        rs.setField(0, QStringLiteral("改"));
        rs.cancelUpdate();
        ModMain::DBConn().close();
        ModMain::DBConn().open(db.book());
        try {
            if (use == u"move")
                rs.moveNext();
            else if (use == u"read")
                rs.readRow(1);
            else {
                // Either of these two calls may raise; the try block accepts both.
                rs.setField(0, QStringLiteral("改"));
                rs.update();
            }
            QFAIL("the recordset used a statement of the closed connection");
        } catch (const DbError &error) {
            QCOMPARE(error.number(), DbError::NotAllowed);
            QCOMPARE(error.text(), QStringLiteral("数据库连接已重新打开，记录集须重新打开"));
        }
        // The refused save must not have reached the book.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 部门名称 FROM 部门管理 WHERE rowid = 1")).toString(),
                 QStringLiteral("D00001"));
        // Closing and opening the recordset again is the way back to a usable one.
        rs.close();
        OpenDepartments(rs);
        QCOMPARE(rs.field(0).toString(), QStringLiteral("D00001"));
    }
};

KELVANE_TEST(TestRecordsetMembership)
#include "tst_RecordsetMembership.moc"
