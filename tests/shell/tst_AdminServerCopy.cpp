/*
 * Runs the copy command of the admin tool from a book file onto a server schema and compares the
 * two books afterwards. Each test skips when there is no server, fills a book in a temporary
 * folder of its own, alters it where the case needs that, and only then starts the tool. The
 * outcome is read from the exit code and the output, from row counts or sums per table, and from
 * SQL run on the server. No test builds on another, since folder and schema are made anew in each.
 */
#include "AdminServerFixture.h"
#include "TestRegistry.h"

#include "book/Schema.h"
#include "platform/Connection.h"
#include "platform/SqlIdentifier.h"
#include "platform/Statement.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// kelvane-admin copy --from FILE --to-server CONNINFO: a book file moved onto
// a server in one transaction, every row as it was.
class TestAdminServerCopy : public QObject {
    Q_OBJECT
private slots:
    void copyKeepsEveryRowAndKey()
    {
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        MakeFilledBook(path);
        // Taken before the tool runs, so that the comparison below shows whether the copy wrote to
        // its source.
        const QByteArray bytes = FileBytes(path);
        ServerSchema schema;

        const AdminRun run = RunAdmin({QStringLiteral("copy"), QStringLiteral("--from"), path,
                                       QStringLiteral("--to-server"), schema.conninfo()});

        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY(FileBytes(path) == bytes);
        // These file checks stand before BookSums opens the book again: a SQLite connection to a
        // book in WAL mode creates -wal and -shm itself, and the check would then no longer speak
        // of the tool alone.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-shm")));
        const QMap<QString, TableSum> fileSums = BookSums(BookLocation::File(path));
        const QMap<QString, TableSum> serverSums = BookSums(schema.book());
        // Whole maps are compared, so a table that is missing on one side fails just as a
        // differing sum does. Describe prints both sides to show where they part.
        QVERIFY2(serverSums == fileSums, qPrintable(Describe(fileSums) + QStringLiteral("\n--- server:\n") + Describe(serverSums)));
        // Two empty maps would be equal too. This ties the sums to the full list of BookTables()
        // before the loop relies on them.
        QCOMPARE(fileSums.size(), int(BookTables().size()));
        for (auto it = fileSums.begin(); it != fileSums.end(); ++it) {
            // Keeps the comparison from passing on tables with hardly a row in them.
            QVERIFY(it->rows > 200);
            QVERIFY2(run.output.contains(QStringLiteral("%1: %2 rows").arg(it.key()).arg(it->rows)),
                     qPrintable(run.output));
        }
    }

    void copiedValuesAsTheServerKeepsThem()
    {
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        MakeFilledBook(path);
        ServerSchema schema;
        QCOMPARE(RunAdmin({QStringLiteral("copy"), QStringLiteral("--from"), path, QStringLiteral("--to-server"),
                           schema.conninfo()})
                     .exitCode,
                 0);
        Connection file;
        file.open(path, Connection::Mode::ReadOnly);
        Connection server;
        server.open(schema.book());

        // A legacy plain password stays as it was, for its upgrade at sign-in.
        Statement password(server, QStringLiteral("SELECT 用户口令 FROM 管理用户 WHERE rowid = 1"));
        QVERIFY(password.step());
        QCOMPARE(password.value(0).toString(), QStringLiteral("旧口令1"));
        // An empty-text date of the file is no date on the server.
        Statement fileNoDate(file, QStringLiteral("SELECT count(*) FROM 员工档案 WHERE 出生日期 IS NULL OR 出生日期 = ''"));
        // The file may hold NULL or an empty string where there is no date, so both are counted
        // there; on the server only NULL can stand for it.
        Statement serverNoDate(server, QStringLiteral("SELECT count(*) FROM 员工档案 WHERE 出生日期 IS NULL"));
        QVERIFY(fileNoDate.step() && serverNoDate.step());
        // Without such rows in the file the equality below would hold as 0 = 0 and prove nothing.
        QVERIFY(fileNoDate.int64(0) > 0);
        QCOMPARE(serverNoDate.int64(0), fileNoDate.int64(0));
        // The program's next addition gets a key past the copied ones.
        for (const TableSpec &table : BookTables()) {
            // Read before the insert below, which moves the last key on.
            const qint64 last = LastKey(server, table.name);
            QCOMPARE(last, LastKey(file, table.name));
            QStringList names;
            QStringList values;
            for (const ColumnSpec &column : table.columns) {
                names << Quote(column.name);
                // The new row is a double of the last one, so a unique column needs another value:
                // 'X' becomes '新X'. Columns without that rule are taken over as they are.
                values << (column.unique ? QStringLiteral("'新' || %1").arg(Quote(column.name)) : Quote(column.name));
            }
            WriteTransaction transaction(server);
            // The first arg() fills %1 to %3 in one pass and the second fills %4. The new row gets
            // its key from the server: with a last copied key of 250 it has to be 251. If the copy
            // left the server's key counter behind, the key would be one already taken.
            server.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE rowid = %4")
                               .arg(Quote(table.name), names.join(u','), values.join(u','))
                               .arg(last));
            transaction.commit();
            QCOMPARE(server.lastInsertedKey(), last + 1);
        }
    }

    void copyWhileAProgramWritesIsOnePicture()
    {
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        MakeFilledBook(path);
        // Another program stores pairs, one row in an early table and one in
        // the last, each pair in one transaction, as fast as it can.
        QString script;
        // Far more pairs than are needed, so that the writer is still busy when the tool reads the
        // book.
        for (int n = 0; n < 100000; ++n)
            script += QStringLiteral("BEGIN; INSERT INTO 部门管理 VALUES ('对%1'); "
                                     "INSERT INTO 员工工资 (员工编号) VALUES ('对%1'); COMMIT;\n")
                          .arg(n);
        QProcess writer;
        // The timeout lets the sqlite3 shell wait up to five seconds for a lock instead of failing
        // the statement at once.
        writer.start(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), path});
        QVERIFY(writer.waitForStarted());
        writer.write(script.toUtf8());
        writer.closeWriteChannel();
        // The copy starts once the last table has passed 300 rows, with up to a minute allowed for
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(TablesAndRows(BookLocation::File(path)).value(QStringLiteral("员工工资")) > 300, 60000);
        ServerSchema schema;

        const AdminRun run = RunAdmin({QStringLiteral("copy"), QStringLiteral("--from"), path,
                                       QStringLiteral("--to-server"), schema.conninfo()});
        // The rest of the script is of no use once the copy is done, so the writer is stopped and
        // its exit code is not looked at.
        writer.kill();
        writer.waitForFinished();

        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        // With another program at work in the file the copy still succeeds, but the operator has
        // to be told that later changes stay behind.
        QVERIFY2(run.output.contains(QStringLiteral("what it saves there from now on is not on the server")),
                 qPrintable(run.output));
        Connection server;
        server.open(schema.book());
        Statement early(server, QStringLiteral("SELECT count(*) FROM 部门管理 WHERE 部门名称 LIKE '对%'"));
        Statement last(server, QStringLiteral("SELECT count(*) FROM 员工工资 WHERE 员工编号 LIKE '对%'"));
        QVERIFY(early.step() && last.step());
        // Guards the comparison below against 0 = 0.
        QVERIFY(early.int64(0) > 0);
        // Both rows of a pair are committed together, so any single state of the file holds as
        // many of one as of the other. Reading 部门管理 after 500 pairs and 员工工资 after 520 would give
        // unequal counts.
        QCOMPARE(last.int64(0), early.int64(0));
    }

    void aRefusedValueLeavesTheServerAsItWas()
    {
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        MakeFilledBook(path);
        {
            // A date the file engine took as text, which the server's dates refuse.
            Connection file;
            file.open(path);
            // SQLite stores any text in such a column, even a 30 February. Row 250 is far from the
            // first, so there are many good rows beside the bad one.
            file.execute(QStringLiteral("UPDATE 员工档案 SET 出生日期 = '1990-02-30' WHERE rowid = 250"));
        }
        ServerSchema schema;

        const AdminRun run = RunAdmin({QStringLiteral("copy"), QStringLiteral("--from"), path,
                                       QStringLiteral("--to-server"), schema.conninfo()});

        QCOMPARE(run.exitCode, 1);
        // The operator needs the table and the value to find the row, and the word that nothing
        // was kept.
        QVERIFY2(run.output.contains(QStringLiteral("员工档案")) && run.output.contains(QStringLiteral("1990-02-30"))
                     && run.output.contains(QStringLiteral("nothing was copied")),
                 qPrintable(run.output));
        // The map has to be empty, not just full of zeros: tables made for the copy must be gone
        // as well as their rows.
        QVERIFY(TablesAndRows(schema.book()).isEmpty());
    }

    void whatTheProgramDoesNotUseIsToldAsLeftBehind()
    {
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        MakeFilledBook(path);
        {
            Connection file;
            file.open(path);
            file.execute(QStringLiteral("CREATE TABLE 备忘 (内容 TEXT)"));
            file.execute(QStringLiteral("ALTER TABLE 部门管理 ADD COLUMN 附注 TEXT"));
            // ANALYZE makes SQLite keep a statistics table whose name starts with sqlite_. That is
            // the engine's own, so the output must not list it as left behind.
            file.execute(QStringLiteral("ANALYZE"));
        }
        ServerSchema schema;

        const AdminRun run = RunAdmin({QStringLiteral("copy"), QStringLiteral("--from"), path,
                                       QStringLiteral("--to-server"), schema.conninfo()});

        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("not copied (the program does not use it): table 备忘"))
                     && run.output.contains(QStringLiteral("not copied (the program does not use it): columns 附注 of 部门管理"))
                     && !run.output.contains(QStringLiteral("sqlite_")),
                 qPrintable(run.output));
        // Equality needs sums that leave out the extra table and column, as the server has
        // neither.
        QCOMPARE(BookSums(schema.book()), BookSums(BookLocation::File(path)));
    }

    void refusesAFileThatIsNotABook()
    {
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        MakeFilledBook(path);
        {
            Connection file;
            file.open(path);
            // One missing table is enough for the whole file to be refused, and the message has to
            // name it.
            file.execute(QStringLiteral("DROP TABLE 员工评价"));
        }
        ServerSchema schema;

        const AdminRun run = RunAdmin({QStringLiteral("copy"), QStringLiteral("--from"), path,
                                       QStringLiteral("--to-server"), schema.conninfo()});

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(QStringLiteral("缺少表：员工评价")), qPrintable(run.output));
        QVERIFY(TablesAndRows(schema.book()).isEmpty());
    }
};

KELVANE_TEST(TestAdminServerCopy)
#include "tst_AdminServerCopy.moc"
