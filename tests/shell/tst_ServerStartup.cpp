/*
 * Runs ModMain::Main() against books kept on a PostgreSQL server and checks the message box, the
 * end status, the sign-in window and the program's connection. Connection strings that must fail
 * reach the program through a settings file in a temporary application folder. The other tests
 * take the book that TestDatabase makes, damaged or whole, and close the program's connection so
 * that Main() has to open it itself. Cases that need a live server are skipped when the run has
 * none.
 */
#include "MessageScript.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Windows.h"

#include "book/BookCheck.h"
#include "book/Schema.h"
#include "platform/Connection.h"
#include "platform/Platform.h"
#include "shell/ModMain.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An application folder whose settings name `conninfo` as the book.
class ServerSettings {
public:
    explicit ServerSettings(const QString &conninfo)
    {
        SetPlatformStandIns(PlatformStandIns{[this](int status) { ended = status; }, {}, [this] { return folder_.path(); }});
        QDir(folder_.path()).mkpath(QStringLiteral("DateBase"));
        // QSettings writes its changes out when it is destroyed at the end of this constructor, so
        // the file is complete before Main() runs.
        QSettings settings(ModMain::SettingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Server"), conninfo);
    }
    ~ServerSettings() { SetPlatformStandIns({}); }

    // Stays -1 until the program ends, which tells "never ended" from an end with status 0 or 1.
    int ended = -1;

private:
    QTemporaryDir folder_;
};

QString TestServer()
{
    return qEnvironmentVariable("KELVANE_TEST_SERVER");
}

} // namespace

// The program on a server book that it cannot use: one box with the reason,
// the program's end with status 1, nothing created on the server.
class TestServerStartup : public QObject {
    Q_OBJECT
private slots:
    void refusesAServerItCannotUse_data()
    {
        QTest::addColumn<QString>("conninfo"); // %1: the test server's connection string
        QTest::addColumn<QString>("description");
        QTest::newRow("no server answers")
            << "host=/nonexistent-kelvane-socket port=1 connect_timeout=2"
            << "错误描述：无法连接到数据库服务器，请检查服务器地址及服务器是否已启动。";
        QTest::newRow("no such database") << "%1 dbname=kelvane_no_such_book"
                                          << "错误描述：数据库服务器上没有这个数据库。";
        // The host is as dead as in the first row, yet the text about the password is expected:
        // that refusal has to win over the failed connection.
        QTest::newRow("a password in the settings")
            << "host=/nonexistent-kelvane-socket password=secret"
            << "错误描述：连接串中不得写口令：请把口令写在 PostgreSQL 的口令文件（~/.pgpass）或服务文件（~/.pg_service.conf）里。";
        QTest::newRow("no such user") << "%1 user=kelvane_no_such_user" << "错误描述：数据库服务器拒绝登录，请检查用户名及口令文件。";
    }
    void refusesAServerItCannotUse()
    {
        QFETCH(QString, conninfo);
        QFETCH(QString, description);
        // A row with %1 needs a real server; the others run anywhere. With a test server of
        // "host=/tmp", the second row becomes "host=/tmp dbname=kelvane_no_such_book".
        if (conninfo.contains(u'%')) {
            if (!TestDatabase::onServer())
                QSKIP("needs the test run's server");
            conninfo = conninfo.arg(TestServer());
        }
        ServerSettings settings(conninfo);
        MessageScript script;
        QVERIFY(!ModMain::Main());
        QCOMPARE(script.shown().size(), 1);
        const MessageRequest &box = script.shown().first();
        // Only the opening words and the presence of an error code line are checked, so the
        // details between them and the code itself may vary.
        QVERIFY2(box.text.startsWith(description), qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("\r\n错误代码：")), qPrintable(box.text));
        QCOMPARE(box.title, QStringLiteral("Kelvane"));
        QCOMPARE(box.icon, MessageIcon::Error);
        QCOMPARE(settings.ended, 1);
        QVERIFY(!VisibleWindow(QStringLiteral("FrmLogin")));
        QVERIFY(!ModMain::DBConn().isOpen());
    }

    void refusesAnIncompleteServerBook_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("problems");
        // All the missing tables are expected in one problem line, not one line for each table.
        QTest::newRow("no book at all")
            << "DROP TABLE 管理用户, 部门管理, 员工职务, 员工档案, 考勤信息, 员工评价, 请假信息, 员工工资"
            << QStringList{"缺少表：管理用户、部门管理、员工职务、员工档案、考勤信息、员工评价、请假信息、员工工资"};
        QTest::newRow("a table missing") << "DROP TABLE 员工评价" << QStringList{"缺少表：员工评价"};
        QTest::newRow("a column missing") << "ALTER TABLE 员工档案 DROP COLUMN 籍贯"
                                          << QStringList{"表“员工档案”缺少列：籍贯"};
    }
    void refusesAnIncompleteServerBook()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, problems);
        if (!TestDatabase::onServer())
            QSKIP("a server book");
        TestDatabase db;
        db.execute(change);
        // Read after the damage and while the connection is still open; this is the state that
        // Main() must leave behind.
        const QStringList tablesBefore = ModMain::DBConn().tableNames();
        const QString conninfo = db.book().server;
        ModMain::DBConn().close();

        MessageScript script;
        script.expect(ServerBookRefusalText(conninfo, problems), QStringLiteral("Kelvane"), MessageIcon::Error);
        QVERIFY(!ModMain::Main());
        VERIFY_MESSAGES(script);
        QCOMPARE(db.endStatus(), 1);
        QVERIFY(!ModMain::DBConn().isOpen());
        // A connection of the test's own, since Main() must leave the program's closed. Had Main()
        // created a missing table, the lists would differ.
        Connection look;
        look.open(db.book());
        QCOMPARE(look.tableNames(), tablesBefore);
    }

    void opensAWholeServerBook()
    {
        if (!TestDatabase::onServer())
            QSKIP("a server book");
        TestDatabase db;
        // Closed first, so that the location compared at the end comes from Main() opening the
        // book.
        ModMain::DBConn().close();
        MessageScript script;
        QVERIFY(ModMain::Main());
        VERIFY_MESSAGES(script);
        QVERIFY(VisibleWindow(QStringLiteral("FrmLogin")));
        QCOMPARE(ModMain::DBConn().location(), db.book());
    }
};

KELVANE_TEST(TestServerStartup)
#include "tst_ServerStartup.moc"
