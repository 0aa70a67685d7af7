/*
 * Leads the admin tool into cases it has to turn down and checks the exit code, the words of the
 * output and that nothing was written. The tests are data-driven: Qt calls the _data function
 * first and then the test once for each row, with QFETCH reading the columns by name. Exit code 1
 * stands for a command that was understood but could not be done, 2 for arguments that get the
 * usage text. Only the first test needs a running server; the others check what happens without
 * one.
 */
#include "AdminServerFixture.h"
#include "TestRegistry.h"

#include "platform/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The tool never writes to a server schema that holds a book, or any of
// its tables, and tells a server it cannot reach in the operator's words.
class TestAdminServerRefusal : public QObject {
    Q_OBJECT
private slots:
    void refusesASchemaThatHoldsABook_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("wholeBook"); // false: one of its tables only
        QTest::newRow("create over a book") << "create" << true;
        QTest::newRow("create over one of its tables") << "create" << false;
        QTest::newRow("copy over a book") << "copy" << true;
        QTest::newRow("copy over one of its tables") << "copy" << false;
    }
    void refusesASchemaThatHoldsABook()
    {
        QFETCH(QString, command);
        QFETCH(bool, wholeBook);
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        MakeFilledBook(path);
        ServerSchema schema;
        // The whole book is made by the tool itself, so this first create must succeed before the
        // second command can be judged.
        if (wholeBook) {
            QCOMPARE(RunAdmin({QStringLiteral("create"), QStringLiteral("--server"), schema.conninfo()}, "first\n")
                         .exitCode,
                     0);
        } else {
            Connection server;
            server.open(schema.book());
            // One table made by hand, with a row in it, so that a dropped or replaced table would
            // show in the counts.
            server.execute(QStringLiteral("CREATE TABLE 部门管理 (部门名称 text)"));
            server.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('留下的部门')"));
        }
        // The state to be kept. It is taken after the setup and before the command under test.
        const QMap<QString, qint64> before = TablesAndRows(schema.book());

        const AdminRun run = command == u"create"
            ? RunAdmin({QStringLiteral("create"), QStringLiteral("--server"), schema.conninfo()}, "second\n")
            : RunAdmin({QStringLiteral("copy"), QStringLiteral("--from"), path, QStringLiteral("--to-server"),
                        schema.conninfo()});

        QCOMPARE(run.exitCode, 1);
        // The message names a table that was found: 管理用户 for a whole book, 部门管理 where that is the
        // only one.
        QVERIFY2(run.output.contains(QStringLiteral("已经有账套（表：%1")
                                         .arg(wholeBook ? QStringLiteral("管理用户") : QStringLiteral("部门管理")))
                     && run.output.contains(QStringLiteral("未作任何改动")),
                 qPrintable(run.output));
        // Table names and row counts are compared together, so both an added table and a lost row
        // would fail here.
        QCOMPARE(TablesAndRows(schema.book()), before);
    }

    void anUnclearBookGetsTheUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("a file and a server") << QStringList{QStringLiteral("check"), QStringLiteral("--database"),
                                                            QStringLiteral("book.mdb"), QStringLiteral("--server"),
                                                            QStringLiteral("service=kelvane")};
        // A server given as a single blank counts as none, and so gets the usage rather than a
        // connection attempt.
        QTest::newRow("an empty server") << QStringList{QStringLiteral("create"), QStringLiteral("--server"),
                                                        QStringLiteral(" ")};
        QTest::newRow("copy to no server") << QStringList{QStringLiteral("copy"), QStringLiteral("--from"),
                                                          QStringLiteral("book.mdb")};
    }
    void anUnclearBookGetsTheUsage()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        const QDir here(dir.path());
        // The rows name the file without a folder. Here it moves into the temporary folder, so
        // that a file made by mistake would land where the last check looks.
        arguments.replaceInStrings(QStringLiteral("book.mdb"), here.filePath(QStringLiteral("book.mdb")));

        const AdminRun run = RunAdmin(arguments, "secret\n");

        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.output.contains(QStringLiteral("usage: kelvane-admin")), qPrintable(run.output));
        // Opening a missing SQLite file for writing creates it, so an empty folder shows that the
        // arguments were turned down before any book was opened.
        QVERIFY(here.entryList(QDir::Files).isEmpty());
    }

    void tellsAServerItCannotReach_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Each list ends with the server option and lacks its value, which the test appends.
        QTest::newRow("create") << QStringList{QStringLiteral("create"), QStringLiteral("--server")};
        QTest::newRow("check") << QStringList{QStringLiteral("check"), QStringLiteral("--server")};
        QTest::newRow("backup") << QStringList{QStringLiteral("backup"), QStringLiteral("--to"),
                                               QStringLiteral("backup.mdb"), QStringLiteral("--server")};
        QTest::newRow("copy") << QStringList{QStringLiteral("copy"), QStringLiteral("--from"),
                                             QStringLiteral("DateBase.mdb"), QStringLiteral("--to-server")};
    }
    void tellsAServerItCannotReach()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        MakeFilledBook(path);
        arguments.replaceInStrings(QStringLiteral("DateBase.mdb"), path);
        // The pattern includes the extension, so the command word "backup" in the same list stays
        // as it is.
        arguments.replaceInStrings(QStringLiteral("backup.mdb"), QDir(dir.path()).filePath(QStringLiteral("b.mdb")));
        QTemporaryDir nowhere;
        // A host that starts with a slash is taken by libpq as a folder of Unix-domain sockets.
        // This one is empty, so the connection fails at once, whatever the network or a local
        // server may offer.
        arguments << QStringLiteral("host=%1 port=1 dbname=kelvane").arg(nowhere.path());

        const AdminRun run = RunAdmin(arguments, "secret\n");

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(QStringLiteral("无法连接到数据库服务器")), qPrintable(run.output));
        // Matters for the backup row: a failed connection must not leave a target file behind.
        QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("b.mdb"))));
    }
};

KELVANE_TEST(TestAdminServerRefusal)
#include "tst_AdminServerRefusal.moc"
