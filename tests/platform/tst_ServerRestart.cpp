/*
 * Puts reads and writes through a server that is stopped, restarted or cut off during a commit.
 * The write tests fill the pay table through TestDatabase, open a recordset on ModMain::DBConn(),
 * ready a write with Prepare, disturb server_, then save through FailureOf, which turns the
 * outcome into text to compare. PayRows and Codes read back what the table holds, and CodesAfter
 * gives what it should hold. Prepare has to come before the disturbance, because what is tested is
 * a pending edit living through it.
 */
#include "ChangeLogRows.h"
#include "OwnServer.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/Statement.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"

#include <QTest>
#include <memory>

namespace {

const QString Pay = QStringLiteral("员工工资");
// Positions in the table as the recordset opens it. PayRow below counts the columns of the SELECT
// in PayRows instead, so the base pay is 3 here and 2 there.
constexpr int Code = 0;
constexpr int Name = 1;
constexpr int BasePay = 3;

// Both texts are compared with startsWith, so whatever FailureText puts after them does not
// matter.
const QString Unreachable = QStringLiteral("错误描述：无法连接到数据库服务器，请检查服务器地址及服务器是否已启动。");
const QString Gone = QStringLiteral("错误描述：与数据库服务器的连接已中断。");

enum class Write { Addition, Change, Delete };

// The name is built from the code, E1 giving 姓名E1, and the log check in commitWhoseAnswerWasLost
// counts on that. The base pay of 1000 differs from the 1500 and 2000 that Prepare enters.
void AddPayRows(TestDatabase &db, const QStringList &codes)
{
    for (const QString &code : codes)
        db.execute(QStringLiteral("INSERT INTO 员工工资 (员工编号, 员工姓名, 底薪) VALUES (?, ?, 1000)"),
                   {code, QStringLiteral("姓名") + code});
}

// The rows of the pay table with the transaction that last wrote each: a
// write stored twice shows as a second row or another transaction.
enum PayRow { RowCode, RowName, RowBasePay };
QList<QVariantList> PayRows(TestDatabase &db)
{
    return db.rows(QStringLiteral("SELECT 员工编号, 员工姓名, 底薪, xmin::text FROM 员工工资 ORDER BY rowid"));
}

// Starts the write on E1 (the current row) without storing it.
void Prepare(Recordset &rs, Write write)
{
    if (write == Write::Addition) {
        rs.addNew();
        rs.setField(Code, QStringLiteral("E9"));
        rs.setField(Name, QStringLiteral("姓名E9"));
        rs.setField(BasePay, 1500);
    } else if (write == Write::Change) {
        rs.setField(BasePay, 2000);
    }
}

// A delete has nothing pending from Prepare; it acts on the current row, so that must still be E1
// here.
void Store(Recordset &rs, Write write)
{
    if (write == Write::Delete)
        rs.deleteCurrent();
    else
        rs.update();
}

// Can be called again on the same recordset, which stands for the user's next save. Only a DbError
// becomes text; any other exception leaves the test.
QString FailureOf(Recordset &rs, Write write)
{
    try {
        Store(rs, write);
    } catch (const DbError &error) {
        return FailureText(error);
    }
    return QStringLiteral("<stored>");
}

// Holds only for a table that started with E1 and E2. The order is that of PayRows, with the added
// E9 last.
QStringList CodesAfter(Write write)
{
    switch (write) {
    case Write::Addition:
        return {QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E9")};
    case Write::Change:
        return {QStringLiteral("E1"), QStringLiteral("E2")};
    case Write::Delete:
        return {QStringLiteral("E2")};
    }
    return {};
}

QStringList Codes(const QList<QVariantList> &rows)
{
    QStringList codes;
    for (const QVariantList &row : rows)
        codes << row[RowCode].toString();
    return codes;
}

void WriteRows()
{
    QTest::addColumn<Write>("write");
    QTest::newRow("an addition") << Write::Addition;
    QTest::newRow("a change") << Write::Change;
    QTest::newRow("a delete") << Write::Delete;
}

} // namespace

// Has to stand at global scope, as it specialises a Qt template; it lets Write travel through the
// test data columns.
Q_DECLARE_METATYPE(Write)

// The program's connection to a server book outlives the server's restart:
// reads go on, a write while the server is down is told in Chinese and kept
// for the next save, and a write whose commit went unanswered is stored once.
class TestServerRestart : public OwnServerTest {
    Q_OBJECT
private slots:
    void readsGoOnAfterRestart()
    {
        TestDatabase db;
        AddPayRows(db, {QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3")});
        Recordset rs;
        rs.openTable(Pay, ModMain::DBConn(), LockKind::Optimistic);
        QCOMPARE(rs.field(Code).toString(), QStringLiteral("E1"));
        // The recordset stands on E1 when the server goes, so moveNext has to reach E2 across the
        // restart.
        server_->restart();
        rs.moveNext();
        QCOMPARE(rs.field(Code).toString(), QStringLiteral("E2"));
        // Nothing runs between this restart and the next openTable, so opening a table is what
        // first meets the lost connection.
        server_->restart();
        Recordset again;
        again.openTable(Pay, ModMain::DBConn(), LockKind::ReadOnly);
        QCOMPARE(again.recordCount(), 3);
    }

    // A grid's reader kept from before the restart is not handed out broken.
    void keptReaderAfterRestart()
    {
        TestDatabase db;
        AddPayRows(db, {QStringLiteral("E1"), QStringLiteral("E2")});
        // Each call makes its own Connection and lets it go on return, so the second call is the
        // one that could be given a reader from before the restart. A missing row gives -1, which
        // cannot pass for a count.
        const auto count = [] {
            Connection reader;
            reader.openReadOnlyBeside(ModMain::DBConn());
            reader.beginPicture();
            Statement rows(reader, QStringLiteral("SELECT count(*) FROM 员工工资"));
            return rows.step() ? rows.int64(0) : -1;
        };
        QCOMPARE(count(), 2);
        server_->restart();
        QCOMPARE(count(), 2);
    }

    void writeWhileStoppedIsKept_data() { WriteRows(); }
    void writeWhileStoppedIsKept()
    {
        QFETCH(Write, write);
        TestDatabase db;
        AddPayRows(db, {QStringLiteral("E1"), QStringLiteral("E2")});
        Recordset rs;
        rs.openTable(Pay, ModMain::DBConn(), LockKind::Optimistic);
        Prepare(rs, write);
        // Taken while the server still runs and before anything is stored, so it shows the table
        // without the write.
        const QList<QVariantList> before = PayRows(db);
        server_->stop();
        QVERIFY(FailureOf(rs, write).startsWith(Unreachable));
        // Saved a second time because the first failure must neither drop the edit nor change how
        // the next one is told.
        QVERIFY(FailureOf(rs, write).startsWith(Unreachable));
        server_->start();
        // The rows carry xmin, so this also shows that neither failed save rewrote a row with the
        // same values.
        QCOMPARE(PayRows(db), before);
        // Nothing is entered again: the values set in Prepare must still be in the recordset.
        QCOMPARE(FailureOf(rs, write), QStringLiteral("<stored>"));
        QCOMPARE(Codes(PayRows(db)), CodesAfter(write));
        // A change leaves the codes as they were, so only the base pay shows that it was stored.
        if (write == Write::Change)
            QCOMPARE(PayRows(db).first()[RowBasePay].toInt(), 2000);
    }

    void writeAfterRestartIsStored_data() { WriteRows(); }
    void writeAfterRestartIsStored()
    {
        QFETCH(Write, write);
        TestDatabase db;
        AddPayRows(db, {QStringLiteral("E1"), QStringLiteral("E2")});
        Recordset rs;
        rs.openTable(Pay, ModMain::DBConn(), LockKind::Optimistic);
        Prepare(rs, write);
        server_->restart();
        // The save is the recordset's first use after the restart and must succeed at once, with
        // no failed attempt before it.
        QCOMPARE(FailureOf(rs, write), QStringLiteral("<stored>"));
        QCOMPARE(Codes(PayRows(db)), CodesAfter(write));
    }

    void commitWhoseAnswerWasLost_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("nameAfter"); // entered before the next save; empty: none
        QTest::newRow("an addition") << Write::Addition << QString();
        QTest::newRow("an addition changed before the next save") << Write::Addition << QStringLiteral("新名");
        QTest::newRow("a change") << Write::Change << QString();
        QTest::newRow("a change changed again before the next save") << Write::Change << QStringLiteral("新名");
        // A deleted row has no name left to change, so there is no second case for it.
        QTest::newRow("a delete") << Write::Delete << QString();
    }
    void commitWhoseAnswerWasLost()
    {
        QFETCH(Write, write);
        QFETCH(QString, nameAfter);
        TestDatabase db;
        AddPayRows(db, {QStringLiteral("E1"), QStringLiteral("E2")});
        Recordset rs;
        rs.openTable(Pay, ModMain::DBConn(), LockKind::Optimistic);
        Prepare(rs, write);
        // A session setting, so it goes over the connection that will commit. With it on, the
        // server answers a commit only after its log record is flushed.
        ModMain::DBConn().execute(QStringLiteral("SET synchronous_commit = on"));
        QString failure;
        {
            // The block limits the loss to this one save; the reads and the next save below run
            // after lost is gone.
            LostCommitAnswer lost(*server_);
            failure = FailureOf(rs, write);
        }
        QVERIFY2(failure.startsWith(Gone), qPrintable(failure));
        // The save was told as failed, yet the table already holds the write. These rows, xmin
        // included, are the measure for the next save.
        const QList<QVariantList> committed = PayRows(db);
        QCOMPARE(Codes(committed), CodesAfter(write));
        // The write's log rows went with its commit.
        const QStringList logged = LoggedChanges(db);
        // With an empty log the later comparisons would hold without proving anything.
        QVERIFY(!logged.isEmpty());

        if (!nameAfter.isEmpty())
            rs.setField(Name, nameAfter);
        QCOMPARE(FailureOf(rs, write), QStringLiteral("<stored>"));
        const QList<QVariantList> after = PayRows(db);
        if (nameAfter.isEmpty()) {
            QCOMPARE(after, committed); // nothing written again
            QCOMPARE(LoggedChanges(db), logged);
        } else {
            const QString nameBefore = write == Write::Addition ? QStringLiteral("姓名E9") : QStringLiteral("姓名E1");
            // The first save's log rows stay as they were and exactly one is added. For the
            // addition that is 姓名E9 to 新名 as a change, not a second addition.
            QCOMPARE(LoggedChanges(db).mid(0, logged.size()), logged);
            QCOMPARE(LoggedChanges(db).size(), logged.size() + 1);
            QVERIFY(LoggedChanges(db).last().endsWith(QStringLiteral("|修改|员工姓名|%1|%2").arg(nameBefore, nameAfter)));
            // E9 comes third, after E1 and E2, so its index is 2; the changed E1 is at 0.
            const int changed = write == Write::Addition ? 2 : 0;
            QCOMPARE(Codes(after), CodesAfter(write));
            QCOMPARE(after[changed][RowName].toString(), nameAfter);
            // The base pay came with the first save and must survive the second, which alters only
            // the name.
            QCOMPARE(after[changed][RowBasePay].toInt(), write == Write::Addition ? 1500 : 2000);
        }
        QCOMPARE(rs.editMode(), Recordset::EditMode::None);
        if (write == Write::Addition)
            QCOMPARE(rs.field(Code).toString(), QStringLiteral("E9"));
    }

};

KELVANE_TEST(TestServerRestart)
#include "tst_ServerRestart.moc"
