#include "TestDatabase.h"
#include "TestRegistry.h"

#include "screens/GridSource.h"
#include "shell/ModMain.h"

#include <QTest>

namespace {

// Departments D1 .. D9, D3 and D6 deleted again, so the rowids have gaps.
void AddDepartments(TestDatabase &db)
{
    for (int i = 1; i <= 9; ++i)
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES (?)"), {QStringLiteral("D%1").arg(i)});
    db.execute(QStringLiteral("DELETE FROM 部门管理 WHERE 部门名称 IN ('D3', 'D6')"));
}

QStringList Names(const std::vector<QStringList> &rows)
{
    QStringList names;
    for (const QStringList &row : rows)
        names << row.value(0);
    return names;
}

} // namespace

// A source read newest first: the last added row on top, any stretch of
// rows read as the same rows in rowid order, counted from the end.
class TestGridSourceOrder : public QObject {
    Q_OBJECT
private slots:
    void newestFirst_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("whole table") << "" << 0 << 10 << QStringList{"D9", "D8", "D7", "D5", "D4", "D2", "D1"};
        QTest::newRow("a stretch in the middle") << "" << 2 << 3 << QStringList{"D7", "D5", "D4"};
        QTest::newRow("the last row") << "" << 6 << 1 << QStringList{"D1"};
        QTest::newRow("a query") << "部门名称 <> 'D8'" << 0 << 10 << QStringList{"D9", "D7", "D5", "D4", "D2", "D1"};
        QTest::newRow("a query's stretch") << "部门名称 <> 'D8'" << 3 << 2 << QStringList{"D4", "D2"};
    }
    void newestFirst()
    {
        QFETCH(QString, where);
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(QStringList, names);
        TestDatabase db;
        AddDepartments(db);
        auto source = GridSource::Query(ModMain::DBConn(), QStringLiteral("部门管理"), where, {}, {},
                                        GridSource::Order::NewestFirst);
        source->refresh();
        QCOMPARE(source->rowCount(), where.isEmpty() ? 7 : 6);
        QCOMPARE(Names(source->readRows(first, count)), names);
    }
};

KELVANE_TEST(TestGridSourceOrder)
#include "tst_GridSourceOrder.moc"
