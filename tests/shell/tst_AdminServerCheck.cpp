/*
 * Runs check against server books in good and bad condition, then runs several commands with no
 * book named, so that the tool must take the server from its settings file. Server books are made
 * by filling a file and sending it up with the copy command; damage is then done over a direct
 * connection. The settings test works with a copy of the tool in a temporary folder, because the
 * tool looks for its settings below its own folder.
 */
#include "AdminServerFixture.h"
#include "TestRegistry.h"

#include "platform/Connection.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// kelvane-admin check on a server book, and the commands on the server book
// that the settings name when no book is given.
class TestAdminServerCheck : public QObject {
    Q_OBJECT
private slots:
    void checkCountsEveryTable_data()
    {
        QTest::addColumn<QString>("dropped"); // empty: the whole book
        QTest::addColumn<int>("exitCode");
        QTest::newRow("a whole book") << QString() << 0;
        QTest::newRow("a table missing") << QStringLiteral("员工评价") << 1;
    }
    void checkCountsEveryTable()
    {
        QFETCH(QString, dropped);
        QFETCH(int, exitCode);
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        MakeFilledBook(path);
        const ServerSchema schema;
        QCOMPARE(RunAdmin({QStringLiteral("copy"), QStringLiteral("--from"), path, QStringLiteral("--to-server"),
                           schema.conninfo()})
                     .exitCode,
                 0);
        // The table is dropped after the copy has succeeded, so the rest of the server book is
        // complete and the report can only concern this table.
        if (!dropped.isEmpty()) {
            Connection server;
            server.open(schema.book());
            server.execute(QStringLiteral("DROP TABLE %1").arg(dropped));
        }
        // Taken after the drop, so the comparison at the end shows that check changes nothing, and
        // does not put the missing table back either.
        const QMap<QString, qint64> before = TablesAndRows(schema.book());

        const AdminRun run = RunAdmin({QStringLiteral("check"), QStringLiteral("--server"), schema.conninfo()});

        QCOMPARE(run.exitCode, exitCode);
        if (dropped.isEmpty()) {
            QVERIFY2(run.output.contains(QStringLiteral("tables and columns ok")), qPrintable(run.output));
            // A whole book must be reported with a line for each table, with the row count read
            // from the server beforehand.
            for (auto it = before.begin(); it != before.end(); ++it)
                QVERIFY2(run.output.contains(QStringLiteral("%1: %2 rows").arg(it.key()).arg(it.value())),
                         qPrintable(run.output));
        } else {
            QVERIFY2(run.output.contains(QStringLiteral("缺少表：%1").arg(dropped)), qPrintable(run.output));
        }
        QCOMPARE(TablesAndRows(schema.book()), before);
    }

    void checkFindsNoAdministrator()
    {
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        MakeFilledBook(path);
        const ServerSchema schema;
        QCOMPARE(RunAdmin({QStringLiteral("copy"), QStringLiteral("--from"), path, QStringLiteral("--to-server"),
                           schema.conninfo()})
                     .exitCode,
                 0);
        {
            Connection server;
            server.open(schema.book());
            // Lowers the rights of all administrators at once. The tables and columns stay as they
            // were, so the exit code 1 comes from the rule that a book needs at least one
            // administrator.
            server.execute(QStringLiteral("UPDATE 管理用户 SET 用户权限 = 'Guest' WHERE 用户权限 = 'Administrators'"));
        }

        const AdminRun run = RunAdmin({QStringLiteral("check"), QStringLiteral("--server"), schema.conninfo()});

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(QStringLiteral("没有权限为 Administrators 的用户")), qPrintable(run.output));
    }

    void commandsTakeTheServerTheSettingsName()
    {
        SKIP_WITHOUT_SERVER();
        // The tool finds its settings below its own folder, as the program does.
        QTemporaryDir installed;
        const QString tool = QDir(installed.path()).filePath(QStringLiteral("kelvane-admin"));
        // The copy gives the test a program folder of its own, so it neither reads nor changes the
        // settings beside the built tool.
        QVERIFY(QFile::copy(QStringLiteral(KELVANE_ADMIN), tool));
        QVERIFY(QDir(installed.path()).mkpath(QStringLiteral("DateBase")));
        const QString original = QDir(installed.path()).filePath(QStringLiteral("filled.mdb"));
        MakeFilledBook(original);
        const ServerSchema schema;
        QCOMPARE(RunAdmin({QStringLiteral("copy"), QStringLiteral("--from"), original, QStringLiteral("--to-server"),
                           schema.conninfo()})
                     .exitCode,
                 0);
        {
            // The QSettings object writes its file at the latest when it is destroyed, so the
            // block makes sure that the server's name is on disk before the tool runs.
            QSettings settings(QDir(installed.path()).filePath(QStringLiteral("DateBase/Kelvane.ini")),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("Server"), schema.conninfo());
        }

        // No book is named here; the last argument makes RunAdmin start the copied tool, which
        // finds the settings written above.
        const AdminRun check = RunAdmin({QStringLiteral("check")}, {}, tool);
        QVERIFY2(check.exitCode == 0 && check.output.contains(QStringLiteral("tables and columns ok")),
                 qPrintable(check.output));

        const QString backup = QDir(installed.path()).filePath(QStringLiteral("backup.mdb"));
        const AdminRun copy = RunAdmin({QStringLiteral("backup"), QStringLiteral("--to"), backup}, {}, tool);
        QVERIFY2(copy.exitCode == 0, qPrintable(copy.output));
        // Equal sums show that the backup was drawn from the server book in the settings.
        QCOMPARE(BookSums(BookLocation::File(backup)), BookSums(schema.book()));

        const AdminRun create = RunAdmin({QStringLiteral("create")}, "secret\n", tool);
        // create without a target also goes to that server, and must refuse because a book is
        // already there.
        QCOMPARE(create.exitCode, 1);
        QVERIFY2(create.output.contains(QStringLiteral("已经有账套")), qPrintable(create.output));

        // restore puts back files only; it does not put one where the program no longer looks.
        const AdminRun restore = RunAdmin({QStringLiteral("restore"), QStringLiteral("--from"), backup}, {}, tool);
        QCOMPARE(restore.exitCode, 1);
        QVERIFY2(restore.output.contains(QStringLiteral("names a server book")), qPrintable(restore.output));
        // No book file may appear at the default place: with a server named in the settings, a
        // restored file there would look like a success but never be opened.
        QVERIFY(!QFileInfo::exists(QDir(installed.path()).filePath(QStringLiteral("DateBase/DateBase.mdb"))));
    }
};

KELVANE_TEST(TestAdminServerCheck)
#include "tst_AdminServerCheck.moc"
