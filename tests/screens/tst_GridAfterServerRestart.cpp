/*
 * Restarts the database server under an open GridSource and checks that the source goes on giving
 * the right rows. The source is refreshed with three rows, the server restarts, a fourth row is
 * added, and then the source is either read first or refreshed straight away. Both ways must end
 * with four rows, for a plain table as for a query with a condition.
 */
#include "OwnServer.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "screens/GridSource.h"
#include "shell/ModMain.h"

#include <QTest>
#include <memory>

namespace {

const QString Pay = QStringLiteral("员工工资");

void AddPayRow(TestDatabase &db, const QString &code)
{
    // The pay of 1000 just meets the condition "底薪" >= 1000 of the query rows, so the same codes
    // are expected with and without it.
    db.execute(QStringLiteral("INSERT INTO 员工工资 (员工编号, 底薪) VALUES (?, 1000)"), {code});
}

// Puts the codes into the shape readRows() returns: one list per row, here with the single column
// asked for.
std::vector<QStringList> Codes(const QStringList &codes)
{
    std::vector<QStringList> rows;
    for (const QString &code : codes)
        rows.push_back({code});
    return rows;
}

} // namespace

// A grid's picture of a server book goes with its connection when the
// server restarts; the grid takes a new one without a failure.
class TestGridAfterServerRestart : public OwnServerTest {
    Q_OBJECT
private slots:
    void pictureTakenAnew_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("readFirst"); // rows read before the next refresh
        QTest::newRow("a table, read") << QString() << true;
        QTest::newRow("a table, refreshed") << QString() << false;
        QTest::newRow("a query, read") << QStringLiteral("\"底薪\" >= ?") << true;
        QTest::newRow("a query, refreshed") << QStringLiteral("\"底薪\" >= ?") << false;
    }
    void pictureTakenAnew()
    {
        QFETCH(QString, where);
        QFETCH(bool, readFirst);
        TestDatabase db;
        for (const QString &code : {QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3")})
            AddPayRow(db, code);
        // One value for the one placeholder in the condition; without a condition there must be
        // none.
        const QVariantList parameters = where.isEmpty() ? QVariantList() : QVariantList{1000};
        const std::unique_ptr<GridSource> source =
            GridSource::Query(ModMain::DBConn(), Pay, where, parameters, {QStringLiteral("员工编号")});
        source->refresh();
        QCOMPARE(source->rowCount(), 3);

        server_->restart();
        QVERIFY2(server_->failure().isEmpty(), qPrintable(server_->failure()));
        AddPayRow(db, QStringLiteral("E4"));
        // Two rows from row 1 on, E2 and E3, which are the same with or without E4. This read must
        // not use up the news of the change: the refresh below still has to report it.
        if (readFirst)
            QCOMPARE(source->readRows(1, 2), Codes({QStringLiteral("E2"), QStringLiteral("E3")}));
        QVERIFY(source->refreshIfChanged());
        QCOMPARE(source->rowCount(), 4);
        QCOMPARE(source->readRows(0, 4),
                 Codes({QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"), QStringLiteral("E4")}));
        // Nothing was written since, so a second call must report no change; otherwise the grid
        // would refresh without end.
        QVERIFY(!source->refreshIfChanged());
    }
};

KELVANE_TEST(TestGridAfterServerRestart)
#include "tst_GridAfterServerRestart.moc"
