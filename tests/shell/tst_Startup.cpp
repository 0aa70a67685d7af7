#include "MessageScript.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Windows.h"

#include "platform/Platform.h"
#include "shell/ModMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void refusesAnUnusableFile_data()
    {
        QTest::addColumn<QByteArray>("contents"); // null: no file at all
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << QByteArray() << QStringLiteral("错误描述：无法打开数据库文件。unable to open database file\r\n错误代码：14");
        QTest::newRow("not a database") << QByteArray(4096, 'x')
                                        << QStringLiteral("错误描述：该文件不是数据库文件。file is not a database\r\n错误代码：26");
    }
    void refusesAnUnusableFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        int ended = -1;
        SetPlatformStandIns(PlatformStandIns{[&](int status) { ended = status; }, {}, [&] { return folder.path(); }});
        const QString path = QDir(folder.path()).filePath(QStringLiteral("DateBase/DateBase.mdb"));
        if (!contents.isNull()) {
            QDir(folder.path()).mkpath(QStringLiteral("DateBase"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }

        MessageScript script;
        script.expect(expected, QStringLiteral("Kelvane"), MessageIcon::Error);
        QVERIFY(!ModMain::Main());

        VERIFY_MESSAGES(script);
        QCOMPARE(ended, 1);
        QVERIFY(!VisibleWindow(QStringLiteral("FrmLogin")));
        QVERIFY(!ModMain::DBConn().isOpen());
        QCOMPARE(QFile::exists(path), !contents.isNull()); // never creates the file
        SetPlatformStandIns({});
    }

    void opensTheBookAndShowsSignIn()
    {
        TestDatabase db;
        MessageScript script;
        QVERIFY(ModMain::Main());
        VERIFY_MESSAGES(script);
        QVERIFY(ModMain::DBConn().isOpen());
        QVERIFY(VisibleWindow(QStringLiteral("FrmLogin")));
        QVERIFY(!VisibleWindow(QStringLiteral("Frmmdimain")));
    }

    void queriesRunOnConnectionsOfTheirOwn()
    {
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 员工档案 (员工编号, 性别, 婚姻状况, 所在部门, 职称, 排班) VALUES "
                                  "('E1','男','已婚','人事部','工程师','夜班'), ('E2','女','未婚','人事部','工程师','全天')"));
        const RecordSource night = RecordSource::Query(QStringLiteral("员工档案"), {}, QStringLiteral("  排班 = ?  "),
                                                       {QStringLiteral("夜班")});
        auto first = ModMain::OpenQuery(night);
        auto second = ModMain::OpenQuery(night);
        QVERIFY(&first->recordset().connection() != &second->recordset().connection());
        QVERIFY(&first->recordset().connection() != &ModMain::DBConn());
        first.reset();
        QCOMPARE(second->recordset().recordCount(), 1);
        QCOMPARE(second->recordset().field(0).toString(), QStringLiteral("E1"));
    }
};

KELVANE_TEST(TestStartup)
#include "tst_Startup.moc"
