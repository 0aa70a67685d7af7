/*
 * Takes books from file to server and back and compares them table by table with BookSums. Each
 * test fills a book file, puts it on a fresh server schema with the copy command, and then runs
 * backup against that schema. The cases are a server at rest, a server being written to, and a
 * server book that lacks a table. The last two depend on order: the writer must be at work before
 * the backup starts, and the table must be gone by then.
 */
#include "AdminServerFixture.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/Statement.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The shared first step: it sets up the server book through the tool's own copy command. Callers
// check the exit code, since a failed copy would make the later comparisons meaningless.
AdminRun CopyToServer(const QString &path, const ServerSchema &schema)
{
    return RunAdmin({QStringLiteral("copy"), QStringLiteral("--from"), path, QStringLiteral("--to-server"),
                     schema.conninfo()});
}

} // namespace

// kelvane-admin backup --server: one consistent picture of a server book in a
// new book file, which the file commands and copy take as any other.
class TestAdminServerBackup : public QObject {
    Q_OBJECT
private slots:
    void backupIsAnEqualBookFile()
    {
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString original = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        const QString backup = QDir(dir.path()).filePath(QStringLiteral("server-backup.mdb"));
        MakeFilledBook(original);
        const ServerSchema schema;
        QCOMPARE(CopyToServer(original, schema).exitCode, 0);

        const AdminRun run = RunAdmin({QStringLiteral("backup"), QStringLiteral("--server"), schema.conninfo(),
                                       QStringLiteral("--to"), backup});

        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        const QMap<QString, TableSum> serverSums = BookSums(schema.book());
        const QMap<QString, TableSum> backupSums = BookSums(BookLocation::File(backup));
        // On a difference the message prints both sets of sums, so the table that differs can be
        // found from the log.
        QVERIFY2(backupSums == serverSums, qPrintable(Describe(serverSums) + QStringLiteral("\n--- backup:\n")
                                                      + Describe(backupSums)));
        // The backup is also held against the file that the server was filled from, so a loss on
        // the way up to the server would show as well.
        QCOMPARE(backupSums, BookSums(BookLocation::File(original)));
        for (auto it = backupSums.begin(); it != backupSums.end(); ++it)
            QVERIFY2(run.output.contains(QStringLiteral("%1: %2 rows").arg(it.key()).arg(it->rows)),
                     qPrintable(run.output));
        QVERIFY(!QFileInfo::exists(backup + QStringLiteral("-wal")));
        // The ?* asks for at least one more character after the name, so it matches a leftover
        // such as server-backup.mdb.part-1 but not the backup itself.
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("server-backup.mdb?*")}, QDir::Files).isEmpty());

        // The file commands take it, and copy moves it back onto a server.
        const AdminRun check = RunAdmin({QStringLiteral("check"), QStringLiteral("--database"), backup});
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));
        // A second schema closes the circle: file, server, backup file, server, with the same sums
        // at the end.
        const ServerSchema again;
        QCOMPARE(CopyToServer(backup, again).exitCode, 0);
        QCOMPARE(BookSums(again.book()), serverSums);
    }

    void backupWhileADeskWritesIsOnePicture()
    {
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString original = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        const QString backup = QDir(dir.path()).filePath(QStringLiteral("server-backup.mdb"));
        MakeFilledBook(original);
        const ServerSchema schema;
        QCOMPARE(CopyToServer(original, schema).exitCode, 0);
        // Another desk stores pairs, one row in an early table and one in
        // the last, each pair in one transaction, as fast as it can.
        QString script;
        // Far more pairs than the wait below needs, so that the writer still has work while the
        // backup runs.
        for (int n = 0; n < 100000; ++n)
            script += QStringLiteral("BEGIN; INSERT INTO 部门管理 VALUES ('对%1'); "
                                     "INSERT INTO 员工工资 (员工编号) VALUES ('对%1'); COMMIT;\n")
                          .arg(n);
        QProcess writer;
        writer.start(QStringLiteral("psql"), {QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                              QStringLiteral("-d"), schema.conninfo()});
        QVERIFY2(writer.waitForStarted(), "the test needs psql, PostgreSQL's own client");
        writer.write(script.toUtf8());
        // The script is queued and the channel closes once it has been passed on; the wait below
        // runs the event loop, which feeds psql.
        writer.closeWriteChannel();
        // Starts the backup only when rows are visibly arriving. The table has to exceed 300 rows,
        // counting those the filled book brought along.
        QTRY_VERIFY_WITH_TIMEOUT(TablesAndRows(schema.book()).value(QStringLiteral("员工工资")) > 300, 60000);

        const AdminRun run = RunAdmin({QStringLiteral("backup"), QStringLiteral("--server"), schema.conninfo(),
                                       QStringLiteral("--to"), backup});
        // Stopped only after the backup has returned, so the writing overlaps with it.
        writer.kill();
        writer.waitForFinished();

        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        Connection file;
        file.open(backup, Connection::Mode::ReadOnly);
        // The filled book has rows of its own in these tables, so only names starting with 对, the
        // writer's mark, are counted.
        Statement early(file, QStringLiteral("SELECT count(*) FROM 部门管理 WHERE 部门名称 LIKE '对%'"));
        Statement last(file, QStringLiteral("SELECT count(*) FROM 员工工资 WHERE 员工编号 LIKE '对%'"));
        QVERIFY(early.step() && last.step());
        QVERIFY(early.int64(0) > 0);
        // Equal counts show one snapshot. Had the first table been read after 400 pairs and the
        // last after 900, the file would hold 400 and 900. The check before it rules out an
        // equality of zero and zero.
        QCOMPARE(last.int64(0), early.int64(0));
    }

    void incompleteServerBookLeavesTheFileAsItWas()
    {
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString backup = QDir(dir.path()).filePath(QStringLiteral("server-backup.mdb"));
        const QString original = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        MakeFilledBook(original);
        // A good book already lies at the target path, so the test can show that a failed backup
        // does not touch it.
        QVERIFY(QFile::copy(original, backup));
        const QByteArray bytes = FileBytes(backup);
        const ServerSchema schema;
        QCOMPARE(CopyToServer(original, schema).exitCode, 0);
        {
            // The block ends the connection's life before the tool looks at the server.
            Connection server;
            server.open(schema.book());
            server.execute(QStringLiteral("DROP TABLE 请假信息"));
        }

        const AdminRun run = RunAdmin({QStringLiteral("backup"), QStringLiteral("--server"), schema.conninfo(),
                                       QStringLiteral("--to"), backup});

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(QStringLiteral("缺少表：请假信息")), qPrintable(run.output));
        // The old file must be the same byte for byte, and no unfinished file may lie beside it.
        QVERIFY(FileBytes(backup) == bytes);
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("server-backup.mdb?*")}, QDir::Files).isEmpty());
    }
};

KELVANE_TEST(TestAdminServerBackup)
#include "tst_AdminServerBackup.moc"
