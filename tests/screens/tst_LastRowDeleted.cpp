#include "MessageScript.h"
#include "StoredRows.h"
#include "TaskWindowDriver.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/SqlIdentifier.h"

// A maintenance window whose last row was deleted shows what it shows on an
// empty table, and its buttons answer as they do there: nothing of the
// deleted row stays in the fields as if it could still be changed.

using namespace TaskWindowDriver;

namespace {

struct MaintenanceWindow {
    const char *window;
    const char *command;
    const char *table;
    const char *edit; // the button that starts a change
};

const QList<MaintenanceWindow> &Windows()
{
    static const QList<MaintenanceWindow> windows{
        {"FrmRecord", "mnuAddRecord", "员工档案", "CmdEdit"},
        {"FrmCheck", "mnuAddCheck", "考勤信息", "CmdEdit"},
        {"FrmWorkComment", "mnuModifyComment", "员工评价", "CmdEdit"},
        {"FrmModifyMove", "mnuModifyMove", "请假信息", "cmdOK"},
        {"FrmModPay", "mnuUpdatePay", "员工工资", "CmdEdit"},
    };
    return windows;
}

const QString NoRecords = QStringLiteral("当前没有任何记录");

QWidget *Open(const MaintenanceWindow &w)
{
    return OpenTask(QString::fromUtf8(w.command), QString::fromUtf8(w.window));
}

int RowCount(TestDatabase &db, const MaintenanceWindow &w)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Quote(QString::fromUtf8(w.table)))).toInt();
}

bool Browsing(const MaintenanceWindow &w)
{
    return ChildOf<QPushButton>(QString::fromUtf8(w.window), QStringLiteral("CmdSave"))->isHidden();
}

// What the window's fields show when it opens on an empty table.
QMap<QString, QString> ShownOnAnEmptyTable(const MaintenanceWindow &w)
{
    TestDatabase db;
    Open(w);
    return EntryTexts(QString::fromUtf8(w.window));
}

} // namespace

class TestLastRowDeleted : public QObject {
    Q_OBJECT
private slots:
    void fieldsAsOnAnEmptyTable_data()
    {
        QTest::addColumn<int>("window");
        for (int i = 0; i < Windows().size(); ++i)
            QTest::newRow(Windows()[i].window) << i;
    }
    void fieldsAsOnAnEmptyTable()
    {
        QFETCH(int, window);
        const MaintenanceWindow &w = Windows()[window];
        const QMap<QString, QString> empty = ShownOnAnEmptyTable(w);
        const QString name = QString::fromUtf8(w.window);

        TestDatabase db;
        InsertSampleRows(db, QString::fromUtf8(w.table), 1, 1);
        MessageScript script;
        QWidget *frm = Open(w);
        QVERIFY(EntryTexts(name) != empty);
        script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除信息"), MessageAnswer::Yes)
            .expect(NoRecords, QStringLiteral("移动记录"));
        Click(frm, QStringLiteral("CmdDel"));
        VERIFY_MESSAGES(script);
        QCOMPARE(RowCount(db, w), 0);
        QCOMPARE(EntryTexts(name), empty);
        if (QLabel *count = ChildOf<QLabel>(name, QStringLiteral("LblCount")))
            QCOMPARE(count->text(), QStringLiteral("0"));

        // Edit and Save store nothing, Delete finds nothing to delete.
        Click(frm, QString::fromUtf8(w.edit));
        script.expect(NoRecords, QStringLiteral("保存记录"));
        Click(frm, QStringLiteral("CmdSave"));
        VERIFY_MESSAGES(script);
        QVERIFY(Browsing(w));
        QCOMPARE(EntryTexts(name), empty);
        script.question(QStringLiteral("确定要删除吗？"), QStringLiteral("删除信息"), MessageAnswer::Yes)
            .expect(NoRecords, QStringLiteral("删除记录"));
        Click(frm, QStringLiteral("CmdDel"));
        VERIFY_MESSAGES(script);
        QCOMPARE(EntryTexts(name), empty);
        QCOMPARE(RowCount(db, w), 0);
    }
};

KELVANE_TEST(TestLastRowDeleted)
#include "tst_LastRowDeleted.moc"
