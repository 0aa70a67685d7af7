/*
 * Runs the real admin tool as a child process to put a backup in a book's place, then looks at the
 * files left behind. MakeBook builds small books that differ in one department name, so a single
 * query tells which book lies at a path. Department and Departments read through the plain SQLite
 * interface. The tests cover the kept copy of the replaced book, rows still in its log, kills at
 * random moments and refusals.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "book/BookCheck.h"
#include "book/Schema.h"
#include "platform/BookFile.h"
#include "platform/Connection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <sqlite3.h>

namespace {

enum class Kind { Whole, Broken, Unadministered };

// A book with one department, `name`, and an administrator; a broken one
// lacks a table, an unadministered one has only a guest.
void MakeBook(const QString &path, const QString &name, Kind kind = Kind::Whole)
{
    Connection connection;
    connection.open(path, Connection::Mode::CreateNew);
    CreateSchema(connection);
    // The name is put straight into the SQL text, so it must not contain a single quote.
    connection.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('%1')").arg(name));
    InsertUser(connection, QStringLiteral("Administrator"), QStringLiteral("secret"),
               kind == Kind::Unadministered ? QStringLiteral("Guest") : QStringLiteral("Administrators"));
    // Dropped from an otherwise finished book, so the missing table is the only thing wrong with
    // it.
    if (kind == Kind::Broken)
        connection.execute(QStringLiteral("DROP TABLE 员工评价"));
}

// A long list of departments, so that a restore takes a while.
void AddDepartments(const QString &path, int count)
{
    Connection connection;
    connection.open(path);
    // The recursive query counts from 1 to `count`, and the zero-padded number keeps the names
    // apart: 1 becomes 部门00000001- followed by sixty x, as SQLite's %.60c repeats the character.
    // The padding makes each row, and so the file, larger.
    connection.execute(QStringLiteral("INSERT INTO 部门管理 WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                      "FROM n WHERE i < %1) SELECT printf('部门%08d-%.60c', i, 'x') FROM n")
                           .arg(count));
}

// Joins the names of all departments with commas, so equality with one name also proves that there
// is no second row. If the file cannot be opened or has no such table, the statement stays null,
// stepping it does not give SQLITE_ROW, and the result is an empty string.
QString Department(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT group_concat(部门名称) FROM 部门管理", -1, &statement, nullptr);
    // The text belongs to the statement, so it is copied into a QString before sqlite3_finalize
    // frees it.
    const QString name = sqlite3_step(statement) == SQLITE_ROW
        ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
        : QString();
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return name;
}

// Gives -1 when the count cannot be read, which no real count can be, so an unreadable book is not
// taken for an empty one.
qint64 Departments(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM 部门管理", -1, &statement, nullptr);
    const qint64 count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

// Hidden files are listed as well, so a leftover part file whose name starts with a dot is not
// missed.
QStringList Parts(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.part-*")}, QDir::Files | QDir::Hidden);
}

struct Run {
    int exitCode = -1;
    QString output;
};

// Shared by Restore and the kill test, which has to hold the process itself, so both run the same
// command.
QStringList RestoreArguments(const QString &from, const QString &book)
{
    return {QStringLiteral("restore"), QStringLiteral("--from"), from, QStringLiteral("--database"), book};
}

// Waits up to 30 seconds and joins both output channels, standard output first, so a test can look
// for a message without knowing which channel carried it.
Run Restore(const QString &from, const QString &book)
{
    QProcess tool;
    tool.start(QStringLiteral(KELVANE_ADMIN), RestoreArguments(from, book));
    tool.waitForFinished(30000);
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError())};
}

} // namespace

// kelvane-admin restore: a backup put back in the book's place, as an
// operator would run it.
class TestAdminRestore : public QObject {
    Q_OBJECT
private slots:
    void restoresAndKeepsTheReplacedBook()
    {
        QTemporaryDir dir;
        const QString book = QDir(dir.path()).filePath(QStringLiteral("DateBase/DateBase.mdb"));
        const QString backup = QDir(dir.path()).filePath(QStringLiteral("DateBase-2026-12-20.mdb"));
        // SQLite does not create folders, so this one must exist before MakeBook opens a file in
        // it.
        QDir(dir.path()).mkpath(QStringLiteral("DateBase"));
        MakeBook(book, QStringLiteral("今天的部门"));
        MakeBook(backup, QStringLiteral("备份的部门"));

        const Run run = Restore(backup, book);

        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QStringLiteral("restored ")), qPrintable(run.output));
        QCOMPARE(Department(book), QStringLiteral("备份的部门"));
        // The middle of the kept file's name varies from run to run, hence the wildcard; exactly
        // one match is expected, and the output must name it.
        const QStringList kept = QDir(QFileInfo(book).path()).entryList({QStringLiteral("DateBase-replaced-*.mdb")});
        QCOMPARE(kept.size(), 1);
        QVERIFY(run.output.contains(kept[0]));
        QCOMPARE(Department(QDir(QFileInfo(book).path()).filePath(kept[0])), QStringLiteral("今天的部门"));
        // The backup is copied, not moved: it must still be there with its own department.
        QCOMPARE(Department(backup), QStringLiteral("备份的部门"));
    }

    // A program killed with a saved row only in the log beside the book: the
    // kept book holds that row, and the restored one does not take the log
    // for its own.
    void keepsWhatTheReplacedBooksLogHeld()
    {
        QTemporaryDir dir;
        const QString book = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        const QString backup = QDir(dir.path()).filePath(QStringLiteral("copy.mdb"));
        const QString crashed = QDir(dir.path()).filePath(QStringLiteral("crashed.mdb"));
        MakeBook(book, QStringLiteral("今天的部门"));
        MakeBook(backup, QStringLiteral("备份的部门"));
        sqlite3 *program = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(book).constData(), &program, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        // With automatic checkpoints off, the new row stays in the -wal file and does not reach
        // the book file.
        QCOMPARE(sqlite3_exec(program,
                              "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                              "INSERT INTO 部门管理 VALUES ('日志里的部门')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // Copied while the connection is still open, because closing the last connection moves the
        // log into the book and removes it. The copied pair is what a killed program would leave.
        QVERIFY(QFile::copy(book, crashed));
        QVERIFY(QFile::copy(book + QStringLiteral("-wal"), crashed + QStringLiteral("-wal")));
        sqlite3_close(program);
        // The closed book now has the row inside it, so it is replaced by the copied pair. The log
        // must carry the book's name plus -wal, since that is where SQLite looks for it; the -shm
        // file is not needed, as SQLite rebuilds it.
        QVERIFY(QFile::remove(book));
        QVERIFY(QFile::rename(crashed, book));
        QVERIFY(QFile::rename(crashed + QStringLiteral("-wal"), book + QStringLiteral("-wal")));

        const Run run = Restore(backup, book);

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Department(book), QStringLiteral("备份的部门"));
        const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("DateBase-replaced-*.mdb")});
        QCOMPARE(kept.size(), 1);
        // Both names, the second from the log alone: the log was taken into the kept book before
        // the restored one took its place.
        QCOMPARE(Department(QDir(dir.path()).filePath(kept[0])), QStringLiteral("今天的部门,日志里的部门"));
    }

    // Killed at any moment, a restore leaves the old book or the restored
    // one in the book's place, whole; the next restore there tidies up what
    // the killed ones left.
    void killedRestoreLeavesAWholeBook()
    {
        SKIP_ON_SERVER(); // the same book files either way
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("DateBase"));
        const QString book = QDir(folder).filePath(QStringLiteral("DateBase.mdb"));
        const QString old = QDir(dir.path()).filePath(QStringLiteral("old.mdb"));
        const QString backup = QDir(dir.path()).filePath(QStringLiteral("DateBase-2026-12-20.mdb"));
        QDir(dir.path()).mkpath(QStringLiteral("DateBase"));
        MakeBook(old, QStringLiteral("今天的部门"));
        MakeBook(backup, QStringLiteral("备份的部门"));
        constexpr int Added = 200000;
        AddDepartments(backup, Added);
        QVERIFY(QFile::copy(old, book));
        QElapsedTimer timer;
        // A full restore is timed first, so the kills below can be spread over its whole run on a
        // machine of any speed.
        timer.start();
        QCOMPARE(Restore(backup, book).exitCode, 0);
        const qint64 span = timer.elapsed();

        // A fixed seed gives the same series of random numbers in each run; the actual delays
        // still scale with the measured time.
        QRandomGenerator random(20261225);
        for (int kill = 0; kill < 20; ++kill) {
            // Each round starts from the old book again, while part files from earlier kills stay
            // in the folder for the last restore to clear.
            QVERIFY(QFile::remove(book));
            QVERIFY(QFile::copy(old, book));
            QProcess tool;
            tool.start(QStringLiteral(KELVANE_ADMIN), RestoreArguments(backup, book));
            QVERIFY(tool.waitForStarted());
            // From 0 up to one millisecond short of the measured time, so a kill may fall at the
            // very start, in the middle of the copy or around the final exchange.
            QThread::msleep(random.bounded(quint32(span)));
            tool.kill();
            QVERIFY(tool.waitForFinished());

            const QString at = QStringLiteral("kill %1").arg(kill);
            QVERIFY2(QFileInfo::exists(book), qPrintable(at));
            QCOMPARE(BookFileProblems(book), QStringList());
            QCOMPARE(IntegrityProblems(book), QStringList());
            const qint64 departments = Departments(book);
            // The old book has 1 department and the restored one 200001; a number in between would
            // mean a half-filled book.
            QVERIFY2(departments == 1 || departments == Added + 1, qPrintable(at));
        }

        // One restore left to finish must succeed despite the leftovers and remove them.
        QCOMPARE(Restore(backup, book).exitCode, 0);
        QCOMPARE(Parts(folder), QStringList());
        QCOMPARE(Departments(book), qint64(Added + 1));
    }

    void restoresIntoAFreshFolder()
    {
        QTemporaryDir dir;
        // Neither new nor DateBase exists, so the restore has to make both folders.
        const QString book = QDir(dir.path()).filePath(QStringLiteral("new/DateBase/DateBase.mdb"));
        const QString backup = QDir(dir.path()).filePath(QStringLiteral("copy.mdb"));
        MakeBook(backup, QStringLiteral("备份的部门"));
        const Run run = Restore(backup, book);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Department(book), QStringLiteral("备份的部门"));
        // There was no book to replace, so the output must not claim that one was kept.
        QVERIFY(!run.output.contains(QStringLiteral("kept the replaced book")));
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("backupKind");
        QTest::addColumn<bool>("bookOpen");
        QTest::addColumn<QString>("said");
        QTest::newRow("a backup that lacks a table") << "broken" << false << "缺少表：员工评价";
        QTest::newRow("an empty file") << "empty" << false << "nothing was restored";
        QTest::newRow("no such backup") << "missing" << false << "does not exist";
        // The backup is a whole one, so the open book is the only ground for refusal.
        QTest::newRow("the book open in a program") << "whole" << true << "is open in a program";
        QTest::newRow("a backup without a user of the rights Administrators")
            << "unadministered" << false << "没有权限为 Administrators 的用户";
    }
    void refuses()
    {
        QFETCH(QString, backupKind);
        QFETCH(bool, bookOpen);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString book = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        const QString backup = QDir(dir.path()).filePath(QStringLiteral("copy.mdb"));
        MakeBook(book, QStringLiteral("今天的部门"));
        const QHash<QString, Kind> made{{QStringLiteral("whole"), Kind::Whole},
                                        {QStringLiteral("broken"), Kind::Broken},
                                        {QStringLiteral("unadministered"), Kind::Unadministered}};
        // A kind found in the table is built by MakeBook, and "empty" makes a file of no bytes by
        // opening it for writing. "missing" matches neither branch, so no backup file exists.
        if (made.contains(backupKind))
            MakeBook(backup, QStringLiteral("备份的部门"), made.value(backupKind));
        else if (backupKind == u"empty")
            QFile(backup).open(QIODevice::WriteOnly);
        // A program holding the book open, as the running program does.
        QProcess program;
        if (bookOpen) {
            program.start(QStringLiteral("sqlite3"), {book});
            QVERIFY(program.waitForStarted());
            // The shell opens the file only when a statement needs it, so starting it is not
            // enough; its first output shows that it has reached the book. Its input stays open,
            // which keeps it running during the restore.
            program.write("PRAGMA journal_mode=WAL; SELECT count(*) FROM 部门管理;\n");
            QVERIFY(program.waitForReadyRead(5000));
        }

        const Run run = Restore(backup, book);
        if (bookOpen) {
            // The end of its input makes the shell quit, after the restore has already met the
            // open book.
            program.closeWriteChannel();
            program.waitForFinished();
        }

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(said), qPrintable(run.output));
        // After a refusal the old book is still in place, and no copy of it was put aside.
        QCOMPARE(Department(book), QStringLiteral("今天的部门"));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*replaced*")}), QStringList());
    }
};

KELVANE_TEST(TestAdminRestore)
#include "tst_AdminRestore.moc"
