/*
 * Creates a book file, damages it in the way the data row names, runs the tool on it as a separate
 * process and compares exit code and message. A missing table or administrator is arranged through
 * the connection; overwriting and truncation act on the file's bytes afterwards. The bytes are
 * kept before the run and compared after it, since a check must change nothing.
 */
#include "TestRegistry.h"

#include "book/Schema.h"
#include "platform/Connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// kelvane-admin check: the full read-only check of a book, run as an
// operator would run it.
class TestAdminCheck : public QObject {
    Q_OBJECT
private slots:
    void check_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("a whole book") << "none" << 0 << "integrity check ok";
        QTest::newRow("a page overwritten inside the file") << "overwritten" << 1 << "is damaged";
        QTest::newRow("the last page cut short") << "truncated" << 1 << "文件被截断或已损坏";
        QTest::newRow("a table missing") << "missing table" << 1 << "缺少表：员工评价";
        QTest::newRow("no user with the rights Administrators")
            << "no administrator" << 1 << "没有权限为 Administrators 的用户";
    }
    void check()
    {
        QFETCH(QString, damage);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("book.mdb"));
        {
            // The inner braces end the connection before the file is opened for damage, so the
            // book is not in use while its bytes change.
            Connection connection;
            connection.open(path, Connection::Mode::CreateNew);
            CreateSchema(connection);
            // 2000 departments spread the table over many pages, which makes room for the
            // overwritten spot below.
            connection.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                              "WHERE i < 2000) INSERT INTO 部门管理 SELECT '部门' || i FROM n"));
            if (damage == u"missing table")
                connection.execute(QStringLiteral("DROP TABLE 员工评价"));
            // Rights in another letter case make no administrator.
            InsertUser(connection, QStringLiteral("Administrator"), QStringLiteral("x"),
                       damage == u"no administrator" ? QStringLiteral("administrators")
                                                     : QStringLiteral("Administrators"));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        if (damage == u"overwritten") {
            // A leaf page of the department table, well inside the file.
            QVERIFY(file.seek(size - 4 * 4096 + 100));
            // Starting 100 bytes into a 4096-byte page, the 2000 bytes end at 2100 and stay within
            // that page. The file keeps its length, unlike in the truncated case.
            file.write(QByteArray(2000, '\x5a'));
        } else if (damage == u"truncated") {
            // Less than a page is cut off, so the file ends in the middle of one.
            QVERIFY(file.resize(size - 1000));
        }
        file.close();
        QFile before(path);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();

        QProcess tool;
        tool.start(QStringLiteral(KELVANE_ADMIN), {QStringLiteral("check"), QStringLiteral("--database"), path});
        QVERIFY(tool.waitForFinished(30000));
        // Both streams are joined, so the message counts whichever one it comes on.
        const QString output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        QCOMPARE(tool.exitCode(), exitCode);
        QVERIFY2(output.contains(said), qPrintable(output));
        QVERIFY(before.open(QIODevice::ReadOnly));
        QVERIFY(before.readAll() == bytes);
        // SQLite puts these two files beside a database in write-ahead mode; one left here would
        // be a trace of the check.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(path + QStringLiteral("-shm")));
    }
};

KELVANE_TEST(TestAdminCheck)
#include "tst_AdminCheck.moc"
