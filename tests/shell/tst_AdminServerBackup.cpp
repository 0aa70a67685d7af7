#include "AdminServerFixture.h"
#include "TestRegistry.h"

#include "platform/Connection.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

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
        QVERIFY2(backupSums == serverSums, qPrintable(Describe(serverSums) + QStringLiteral("\n--- backup:\n")
                                                      + Describe(backupSums)));
        QCOMPARE(backupSums, BookSums(BookLocation::File(original)));
        for (auto it = backupSums.begin(); it != backupSums.end(); ++it)
            QVERIFY2(run.output.contains(QStringLiteral("%1: %2 rows").arg(it.key()).arg(it->rows)),
                     qPrintable(run.output));
        QVERIFY(!QFileInfo::exists(backup + QStringLiteral("-wal")));
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("server-backup.mdb?*")}, QDir::Files).isEmpty());

        // The file commands take it, and copy moves it back onto a server.
        const AdminRun check = RunAdmin({QStringLiteral("check"), QStringLiteral("--database"), backup});
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));
        const ServerSchema again;
        QCOMPARE(CopyToServer(backup, again).exitCode, 0);
        QCOMPARE(BookSums(again.book()), serverSums);
    }

    void incompleteServerBookLeavesTheFileAsItWas()
    {
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString backup = QDir(dir.path()).filePath(QStringLiteral("server-backup.mdb"));
        const QString original = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        MakeFilledBook(original);
        QVERIFY(QFile::copy(original, backup));
        const QByteArray bytes = FileBytes(backup);
        const ServerSchema schema;
        QCOMPARE(CopyToServer(original, schema).exitCode, 0);
        {
            Connection server;
            server.open(schema.book());
            server.execute(QStringLiteral("DROP TABLE 请假信息"));
        }

        const AdminRun run = RunAdmin({QStringLiteral("backup"), QStringLiteral("--server"), schema.conninfo(),
                                       QStringLiteral("--to"), backup});

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(QStringLiteral("缺少表：请假信息")), qPrintable(run.output));
        QVERIFY(FileBytes(backup) == bytes);
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("server-backup.mdb?*")}, QDir::Files).isEmpty());
    }
};

KELVANE_TEST(TestAdminServerBackup)
#include "tst_AdminServerBackup.moc"
