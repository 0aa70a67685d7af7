#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Recordset.h"
#include "shell/ModMain.h"

#include <QTest>

// A query's rows keep their order when one of them is changed: an operator
// who corrects a row and queries again finds it where it was.
class TestQueryOrder : public QObject {
    Q_OBJECT
private slots:
    void changedRowKeepsItsPlace_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("parameters");
        QTest::newRow("by code") << "员工编号 = ?" << QVariantList{"E1"};
        QTest::newRow("by year and month") << "年度 = ? AND 月份 = ?" << QVariantList{"2026", "12"};
    }
    void changedRowKeepsItsPlace()
    {
        QFETCH(QString, where);
        QFETCH(QVariantList, parameters);
        TestDatabase db;
        for (int i = 1; i <= 6; ++i)
            db.execute(QStringLiteral("INSERT INTO 考勤信息 (员工编号, 员工姓名, 年度, 月份, 全勤天数) VALUES ('E1', ?, '2026', '12', '0')"),
                       {QStringLiteral("名%1").arg(i)});
        // A change of an indexed column gives the row a new place in the
        // server's heap and indexes.
        db.execute(QStringLiteral("UPDATE 考勤信息 SET 员工姓名 = '改2' WHERE 员工姓名 = '名2'"));
        Recordset query;
        query.open(RecordSource::Query(QStringLiteral("考勤信息"), {QStringLiteral("员工姓名")}, where, parameters),
                   ModMain::DBConn(), LockKind::ReadOnly);
        QStringList names;
        for (query.moveFirst(); !query.eof(); query.moveNext())
            names << query.field(0).toString();
        QCOMPARE(names, (QStringList{"名1", "改2", "名3", "名4", "名5", "名6"}));
    }
};

KELVANE_TEST(TestQueryOrder)
#include "tst_QueryOrder.moc"
