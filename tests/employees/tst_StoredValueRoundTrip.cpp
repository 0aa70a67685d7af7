#include "ChangeLogRows.h"
#include "MessageScript.h"
#include "RecordWindow.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

using namespace RecordWindow;

// Rows another tool wrote, with values the boxes could not have produced,
// go through 编辑 and 保存 with no field touched and come back byte for byte,
// with no change-log row.
class TestStoredValueRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void unchangedSaveRewritesNothing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("textInADateColumn"); // which a server book's date column refuses
        QTest::newRow("学历 longer than its box (11 of 10)") << 5 << "本科研究生博士后学者甲" << false;
        QTest::newRow("电话号码 longer than its box (18 of 12)") << 10 << "010-12345678-12345" << false;
        QTest::newRow("家庭地址 longer than its box (250 of 200)") << 13 << QString(250, QChar(u'路')) << false;
        QTest::newRow("原来工作单位 longer than its box (60 of 40)") << 22 << QString(60, QChar(u'厂')) << false;
        QTest::newRow("a date with a time of day") << 4 << "1990-01-01 08:30:00" << true;
        QTest::newRow("a date without leading zeros") << 14 << "2001-2-3" << true;
        QTest::newRow("a text that is no date") << 23 << "garbage" << true;
        QTest::newRow("CR LF in a memo") << 24 << "第一行\r\n第二行\r\n" << false;
        QTest::newRow("a lone CR in a memo") << 25 << "上\r下" << false;
        QTest::newRow("an emoji beyond the basic plane") << 1 << "张😀" << false;
    }
    void unchangedSaveRewritesNothing()
    {
        QFETCH(int, column);
        QFETCH(QString, stored);
        QFETCH(bool, textInADateColumn);
        TestDatabase db;
        if (textInADateColumn && TestDatabase::onServer())
            QSKIP("a date column of a server book holds dates only");
        AddEmployees(db, 0);
        QVariantList row = EmployeeRow(QStringLiteral("E1"));
        row[column] = stored;
        InsertEmployee(db, row);
        InsertEmployee(db, EmployeeRow(QStringLiteral("E2")));
        const QList<QVariantList> before = Employees(db);
        MessageScript script;
        Open();
        Click("CmdEdit");
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        QCOMPARE(Employees(db), before);
        QCOMPARE(LoggedChanges(db), QStringList{});
        QCOMPARE(before.first().at(column), QVariant(stored));
        if (TestDatabase::onServer())
            return; // a server's columns hold their declared type only
        // A file's columns take any type: the value must stay a text, byte for byte.
        const QString name = DeclaredColumns(QStringLiteral("员工档案")).at(column);
        const QList<QVariantList> bytes = db.rows(
            QStringLiteral("SELECT hex(CAST(\"%1\" AS BLOB)), typeof(\"%1\") FROM 员工档案 ORDER BY rowid").arg(name));
        QCOMPARE(bytes.first().at(0).toString(), QString::fromLatin1(stored.toUtf8().toHex().toUpper()));
        QCOMPARE(bytes.first().at(1).toString(), QStringLiteral("text"));
    }

    // What the operator changes is stored as typed, and logged alone; the
    // rest stays as it was.
    void changedFieldStoredOthersKept()
    {
        TestDatabase db;
        AddEmployees(db, 0);
        QVariantList row = EmployeeRow(QStringLiteral("E1"));
        row[4] = QStringLiteral("1990-01-01 08:30:00");
        row[13] = QString(250, QChar(u'路'));
        InsertEmployee(db, row);
        if (TestDatabase::onServer())
            row[4] = QStringLiteral("1990-01-01"); // a server's date column keeps the day only
        QCOMPARE(Employees(db).first(), row);
        MessageScript script;
        Open();
        QCOMPARE(Shown("TxtAddress"), row[13].toString()); // shown whole
        Click("CmdEdit");
        Type("TxtTel", QStringLiteral("88886666"));
        script.expect(Saved, SavedTitle);
        Click("CmdSave");
        VERIFY_MESSAGES(script);
        const QString before = row[10].toString();
        row[10] = QStringLiteral("88886666");
        QCOMPARE(Employees(db).first(), row);
        const QStringList logged = LoggedChanges(db);
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().endsWith(QStringLiteral("|E1|%1|修改|电话号码|%2|88886666").arg(row[1].toString(), before)),
                 qPrintable(logged.first()));
    }
};

KELVANE_TEST(TestStoredValueRoundTrip)
#include "tst_StoredValueRoundTrip.moc"
