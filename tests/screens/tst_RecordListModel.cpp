#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/Recordset.h"
#include "screens/BoundListModel.h"
#include "screens/Fields.h"
#include "screens/LockableComboBox.h"
#include "screens/RecordListModel.h"
#include "shell/ModMain.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Departments D0000 ... in rowid order: more than one chunk of rows.
void AddDepartments(TestDatabase &db, int count)
{
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                              "INSERT INTO 部门管理 SELECT printf('D%04d', i) FROM n"),
               {count});
}

void OpenDepartments(Recordset &rs)
{
    rs.openTable(QStringLiteral("部门管理"), ModMain::DBConn(), LockKind::Pessimistic);
}

QString Cell(const QAbstractItemModel &model, int row, int column = 0)
{
    return model.index(row, column).data().toString();
}

} // namespace

class TestRecordListModel : public QObject {
    Q_OBJECT
private slots:
    void listsEveryColumnByName()
    {
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 员工工资 (员工编号, 底薪, 奖金) VALUES ('E1', 3000, 2.5)"));
        Recordset rs;
        rs.openTable(QStringLiteral("员工工资"), ModMain::DBConn(), LockKind::Pessimistic);
        RecordListModel model;
        QVERIFY(model.refresh(rs));
        QCOMPARE(model.columnCount(), 13);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("员工编号"));
        QCOMPARE(model.headerData(12, Qt::Horizontal).toString(), QStringLiteral("计发时间"));
        QCOMPARE(Cell(model, 0, 0), QStringLiteral("E1"));
        QCOMPARE(Cell(model, 0, 3), QStringLiteral("3000")); // a number, not "3000.0"
        QCOMPARE(Cell(model, 0, 7), QStringLiteral("2.5"));
        QCOMPARE(Cell(model, 0, 4), QString()); // no value
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    }

    void refreshSkipsOnlyWhatIsProvablyTheSame_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("refilled");
        QTest::addColumn<QString>("firstRow");
        QTest::newRow("nothing changed") << "none" << false << "D0000";
        QTest::newRow("row changed on this connection") << "this connection" << true << "改";
        QTest::newRow("row changed on another connection") << "other connection" << true << "改";
        QTest::newRow("row added through the recordset") << "addition" << true << "D0000";
        QTest::newRow("row deleted through the recordset") << "deletion" << true << "D0001";
    }
    void refreshSkipsOnlyWhatIsProvablyTheSame()
    {
        QFETCH(QString, change);
        QFETCH(bool, refilled);
        QFETCH(QString, firstRow);
        TestDatabase db;
        AddDepartments(db, 3);
        Recordset rs;
        OpenDepartments(rs);
        RecordListModel model;
        QVERIFY(model.refresh(rs));
        QCOMPARE(Cell(model, 0), QStringLiteral("D0000"));

        if (change == u"this connection") {
            db.execute(QStringLiteral("UPDATE 部门管理 SET 部门名称 = '改' WHERE 部门名称 = 'D0000'"));
        } else if (change == u"other connection") {
            Connection other;
            other.open(db.databasePath());
            other.execute(QStringLiteral("UPDATE 部门管理 SET 部门名称 = '改' WHERE 部门名称 = 'D0000'"));
        } else if (change == u"addition") {
            rs.addNew();
            rs.setField(0, QStringLiteral("新"));
            rs.update();
        } else if (change == u"deletion") {
            rs.moveFirst();
            rs.deleteCurrent();
        }
        QCOMPARE(model.refresh(rs), refilled);
        QCOMPARE(model.rowCount(), rs.recordCount());
        QCOMPARE(Cell(model, 0), firstRow);
    }

    void keepsWhatItReadUntilTheNextRefresh()
    {
        TestDatabase db;
        AddDepartments(db, 600); // three chunks
        Recordset rs;
        OpenDepartments(rs);
        RecordListModel model;
        model.refresh(rs);
        model.readRows(0, 10);
        db.execute(QStringLiteral("UPDATE 部门管理 SET 部门名称 = '改' || 部门名称 WHERE rowid IN (2, 600)"));
        db.execute(QStringLiteral("DELETE FROM 部门管理 WHERE rowid = 301"));

        QCOMPARE(model.rowCount(), 600);
        QCOMPARE(Cell(model, 1), QStringLiteral("D0001"));    // read before the change: the copy
        QCOMPARE(Cell(model, 599), QStringLiteral("改D0599")); // first read after it: as stored now
        QCOMPARE(Cell(model, 300), QString());                // gone since the refresh: blank

        rs.close();
        OpenDepartments(rs);
        QVERIFY(model.refresh(rs));
        QCOMPARE(model.rowCount(), 599);
        QCOMPARE(Cell(model, 1), QStringLiteral("改D0001"));
        QCOMPARE(Cell(model, 300), QStringLiteral("D0301"));
    }

    void pickerListBindsWithoutChangingTheText()
    {
        TestDatabase db;
        AddDepartments(db, 300);
        Recordset rs;
        OpenDepartments(rs);
        LockableComboBox *picker = NewBoundPicker(nullptr, QStringLiteral("TxtBranch"));
        std::unique_ptr<QWidget> owner(picker);
        auto *items = new BoundListModel(picker);
        picker->setEditText(QStringLiteral("人事部"));

        BindPicker(picker, items, rs, QStringLiteral("部门名称"));
        QCOMPARE(picker->count(), 300);
        QCOMPARE(picker->itemText(299), QStringLiteral("D0299"));
        QCOMPARE(picker->currentText(), QStringLiteral("人事部"));

        QSignalSpy resets(items, &QAbstractItemModel::modelReset);
        BindPicker(picker, items, rs, QStringLiteral("部门名称"));
        QCOMPARE(resets.count(), 0); // the same rows: nothing to do
        QCOMPARE(picker->currentText(), QStringLiteral("人事部"));
    }
};

KELVANE_TEST(TestRecordListModel)
#include "tst_RecordListModel.moc"
