/*
 * Tests the copies of a book file: the plain copy and the tool's backup, the dated copy at the
 * program's start and the one at its end. Copies are judged from outside, by opening them with
 * SQLite directly through Verdict and Counts and by comparing whole folder listings, so that
 * leftover part files show. Races and kills use real processes on a book made large by
 * AddDepartments. Dates are passed in or set through the fixture's clock, because the file names
 * and the choice of copies to keep depend on them. Most tests skip on a server, where there is no
 * book file to copy.
 */
#include "DbErrors.h"
#include "MessageScript.h"
#include "SignIn.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Windows.h"

#include "book/Passwords.h"
#include "platform/BookCopy.h"
#include "platform/DbError.h"
#include "platform/PartFile.h"
#include "platform/Platform.h"
#include "shell/DailyBackup.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <sqlite3.h>

namespace {

// Gives "ok" for a whole database, otherwise the first problem found or SQLite's error text, so a
// failed comparison shows the cause.
QString Verdict(const QString &path)
{
    sqlite3 *db = nullptr;
    // Opened read-only and without leave to create: a missing file gives an error here, where a
    // newly made empty database would pass as "ok".
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    QString verdict = sqlite3_step(statement) == SQLITE_ROW
        ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
        : QString::fromUtf8(sqlite3_errmsg(db));
    // The text was copied into the QString before this, as SQLite's pointer ends with the
    // statement. The statement goes before the connection, which sqlite3_close would otherwise
    // refuse to close.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return verdict;
}

// Returns one number for each query, in the order given. A query that yields no row counts as -1,
// so a missing table or an unreadable file is not mistaken for a count of 0.
QList<qint64> Counts(const QString &path, const QStringList &sql)
{
    QList<qint64> counts;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (const QString &query : sql) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, query.toUtf8().constData(), -1, &statement, nullptr);
        counts << (sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return counts;
}

// Hidden files are listed too, so a comparison with a full list also catches what a normal listing
// would leave out. Subfolders are not listed.
QStringList Files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Enough departments that a copy takes a while, for the kills and races to
// land inside it.
void AddDepartments(TestDatabase &db, int count)
{
    // The recursive query counts from 1 up to count. In SQLite's printf the precision of %c
    // repeats the character, so 42 gives 部门00000042- and sixty times x: 75 bytes a name, some 7.5
    // MB for 100000 rows. The names differ by their number. The first row comes before the limit
    // is tested, so even a count of 0 adds one.
    db.execute(QStringLiteral("INSERT INTO 部门管理 WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < ?) SELECT printf('部门%08d-%.60c', i, 'x') FROM n"),
               {count});
}

// Lists just the part files, the unfinished copies that carry .part- in their names.
QStringList Parts(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.part-*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// Returned as text, so that it compares directly with the string a test expects; -1 stands for a
// book that could not be read.
QString Departments(const QString &book)
{
    return QString::number(Counts(book, {QStringLiteral("SELECT count(*) FROM 部门管理")}).value(0));
}

} // namespace

class TestDailyBackup : public QObject {
    Q_OBJECT
private slots:
    void copyWhileAnotherProgramWrites()
    {
        SKIP_ON_SERVER();
        TestDatabase db;
        // Another program stores pairs of departments, each pair in one
        // transaction, as fast as it can.
        QString script = QStringLiteral("PRAGMA synchronous=OFF;\n");
        for (int n = 0; n < 20000; ++n)
            script += QStringLiteral("BEGIN; INSERT INTO 部门管理 VALUES ('A%1'); INSERT INTO 部门管理 VALUES ('B%1'); COMMIT;\n").arg(n);
        QProcess writer;
        // The timeout makes the writer wait for a lock held by the copy instead of losing a
        // statement, which could break a pair.
        writer.start(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), db.databasePath()});
        QVERIFY(writer.waitForStarted());
        writer.write(script.toUtf8());
        writer.closeWriteChannel();
        // Over 200 departments means that about a hundred pairs are in, so the copy starts with
        // the writer well under way.
        QTRY_VERIFY(db.scalar(QStringLiteral("SELECT count(*) FROM 部门管理")).toInt() > 200);

        const QString copy = QDir(db.folder()).filePath(QStringLiteral("copy.mdb"));
        CopyBook(db.databasePath(), copy);
        // The writer works through its whole script, so this also shows that the copy did not
        // block it for good.
        QVERIFY(writer.waitForFinished(60000));

        QCOMPARE(Verdict(copy), QStringLiteral("ok"));
        const QList<qint64> counts = Counts(copy, {QStringLiteral("SELECT count(*) FROM 部门管理 WHERE 部门名称 LIKE 'A%'"),
                                                   QStringLiteral("SELECT count(*) FROM 部门管理 WHERE 部门名称 LIKE 'B%'")});
        QVERIFY(counts[0] > 0);
        // Each transaction adds one A and one B, so a copy of a single state holds equal numbers.
        // Pages taken from before and after a commit could give unequal counts or a damaged file.
        QCOMPARE(counts[0], counts[1]);
        // A single file: no log of its own beside it.
        QVERIFY(!QFile::exists(copy + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(copy + QStringLiteral("-journal")));
    }

    void failedCopyLeavesTargetAsItWas()
    {
        TestDatabase db;
        const QString copy = QDir(db.folder()).filePath(QStringLiteral("copy.mdb"));
        QFile old(copy);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older copy");
        old.close();
        // The source does not exist, so the copy fails before there is anything to put in place of
        // the old target.
        VERIFY_DB_ERROR(CopyBook(QDir(db.folder()).filePath(QStringLiteral("none.mdb")), copy), SQLITE_CANTOPEN);
        QFile kept(copy);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("older copy"));
        // The full listing also shows that neither a part file nor an empty none.mdb was made on
        // the way.
        QCOMPARE(Files(db.folder()), QStringList{QStringLiteral("copy.mdb")});
    }

    void bookInUseWhileOpen()
    {
        SKIP_ON_SERVER();
        TestDatabase db; // holds the book open as DBConn
        QProcess other;
        other.start(QStringLiteral("sqlite3"), {db.databasePath()});
        QVERIFY(other.waitForStarted());
        other.write("SELECT count(*) FROM 部门管理;\n");
        // An answer to the query proves that the other process has really opened the book; a
        // started process alone would not.
        QTRY_VERIFY(other.canReadLine() || other.waitForReadyRead(100));
        QVERIFY(BookInUse(db.databasePath()));
        // The end of its input makes the sqlite3 shell quit, which also lets go of the book.
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished());

        const QString copy = QDir(db.folder()).filePath(QStringLiteral("copy.mdb"));
        CopyBook(db.databasePath(), copy);
        // Nobody has opened the copy, and CopyBook itself must have let go of it by the time it
        // returns.
        QVERIFY(!BookInUse(copy));
    }

    void toolBacksUpTheBook()
    {
        SKIP_ON_SERVER();
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('人事部')"));
        const QString copy = QDir(db.folder()).filePath(QStringLiteral("copy.mdb"));
        QProcess tool;
        tool.start(QStringLiteral(KELVANE_ADMIN), {QStringLiteral("backup"), QStringLiteral("--database"),
                                                   db.databasePath(), QStringLiteral("--to"), copy});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY(tool.readAllStandardOutput().startsWith("copied "));
        QCOMPARE(Counts(copy, {QStringLiteral("SELECT count(*) FROM 部门管理 WHERE 部门名称 = '人事部'")}), QList<qint64>{1});
        // A copy holds the same data as the book, so it must not be open to more users, or to
        // fewer, than the book is.
        QCOMPARE(QFileInfo(copy).permissions(), QFileInfo(db.databasePath()).permissions());

        // The second run names a book that does not exist, with a target of its own, so the good
        // copy from the first run cannot hide a file made by mistake.
        tool.start(QStringLiteral(KELVANE_ADMIN), {QStringLiteral("backup"), QStringLiteral("--database"),
                                                   QDir(db.folder()).filePath(QStringLiteral("none.mdb")),
                                                   QStringLiteral("--to"), copy + QStringLiteral("2")});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(!QFile::exists(copy + QStringLiteral("2")));
    }

    // The program's start copies a book file, never a file left beside a
    // server book (say, from before the book moved there).
    void startCopiesOnlyABookFile()
    {
        // The fixture's clock is set to a fixed day, which makes the name of the expected copy
        // known beforehand.
        TestDatabase db(QDateTime(QDate(2026, 12, 22), QTime(8, 0)));
        const QString copy = QDir(DailyBackup::Folder()).filePath(DailyBackup::FileName(QDate(2026, 12, 22)));
        MessageScript messages;
        if (TestDatabase::onServer()) {
            // On a server nothing belongs at this path, so the test puts a file there. Its content
            // is no database, and it would only matter if the start tried to copy it.
            QFile left(db.databasePath());
            QVERIFY(left.open(QIODevice::WriteOnly));
            left.write("a book file from before the move");
            left.close();
            QVERIFY(!DailyBackup::StartInBackground());
            QVERIFY(!QFile::exists(copy));
            // Not even the folder may be made, as no copy is going to be put there.
            QVERIFY(!QFile::exists(DailyBackup::Folder()));
        } else {
            db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('人事部')"));
            QVERIFY(DailyBackup::StartInBackground());
            // The copying runs beside the program, so the file is waited for. It is checked as
            // soon as it exists, which holds only because a copy gets its final name when it is
            // complete.
            QTRY_VERIFY(QFile::exists(copy));
            QCOMPARE(Verdict(copy), QStringLiteral("ok"));
            QCOMPARE(Counts(copy, {QStringLiteral("SELECT count(*) FROM 部门管理")}), QList<qint64>{1});
        }
        // Lets queued events run first, so that a message sent from the background work would
        // still reach the script, which expects none.
        QCoreApplication::processEvents();
        VERIFY_MESSAGES(messages);
    }

    void keepsTheNewestSeven_data()
    {
        QTest::addColumn<QList<int>>("existingDays"); // days of December 2026 with a copy already
        QTest::addColumn<int>("today");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QList<int>>("keptDays");
        QTest::newRow("first copy") << QList<int>{} << 22 << true << QList<int>{22};
        // The copy for day 22 exists already, so a second start takes none and drops none.
        QTest::newRow("second start of the day") << QList<int>{21, 22} << 22 << false << QList<int>{21, 22};
        // Seven copies and the new one make eight, so day 15 goes.
        QTest::newRow("eighth day drops the oldest") << QList<int>{15, 16, 17, 18, 19, 20, 21} << 22 << true
                                                     << QList<int>{16, 17, 18, 19, 20, 21, 22};
        // What counts is days that have a copy, not days of the calendar. Nine copies and the new
        // one make ten; 1, 3 and 5 go, and 7 stays although it is fifteen days old.
        QTest::newRow("gaps between days") << QList<int>{1, 3, 5, 7, 9, 11, 13, 15, 17} << 22 << true
                                           << QList<int>{7, 9, 11, 13, 15, 17, 22};
    }
    void keepsTheNewestSeven()
    {
        QFETCH(QList<int>, existingDays);
        QFETCH(int, today);
        QFETCH(bool, taken);
        QFETCH(QList<int>, keptDays);
        SKIP_ON_SERVER(); // the copies are of the book file
        TestDatabase db(QDateTime(QDate(2026, 12, today), QTime(8, 0)));
        const QString folder = DailyBackup::Folder();
        // The test creates files in this folder and lets others be deleted, so it must lie within
        // the fixture's own.
        QVERIFY(folder.startsWith(db.folder()));
        QDir().mkpath(folder);
        for (int day : existingDays) {
            // Empty files will do, since the choice of what to drop goes by the names.
            QFile file(QDir(folder).filePath(DailyBackup::FileName(QDate(2026, 12, day))));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A part file as a killed copy leaves it. It is missing from the expected list in each
        // row, so it has to go even when no new copy is taken.
        QFile(QDir(folder).filePath(QStringLiteral("DateBase-2026-12-20.mdb.part-Ab12Cd"))).open(QIODevice::WriteOnly);
        // A file that is no copy of the book has to survive the clearing.
        QFile(QDir(folder).filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);

        QCOMPARE(DailyBackup::Take(db.databasePath(), folder, QDate(2026, 12, today)), taken);

        QStringList expected;
        for (int day : keptDays)
            expected << DailyBackup::FileName(QDate(2026, 12, day));
        // Added last because the lower-case name sorts after those starting with DateBase.
        expected << QStringLiteral("notes.txt");
        QCOMPARE(Files(folder), expected);
        // Where no copy was taken, the file of that day is the empty one made above, so there is
        // nothing to verify.
        if (taken)
            QCOMPARE(Verdict(QDir(folder).filePath(DailyBackup::FileName(QDate(2026, 12, today)))), QStringLiteral("ok"));
    }

    // A start that finds another start copying into the folder leaves the
    // day's copy to it, and neither takes the other's part file for a
    // killed copy's.
    void twoStartsAtOnceTakeOneCopy()
    {
        SKIP_ON_SERVER();
        TestDatabase db;
        AddDepartments(db, 100000);
        constexpr int Pairs = 12;
        // Twelve rounds give the two processes different chances to overlap. Each round has a
        // folder of its own, or the copy from the round before would settle the matter at once.
        for (int pair = 0; pair < Pairs; ++pair) {
            const QString folder = QDir(db.folder()).filePath(QStringLiteral("Backup-%1").arg(pair));
            const QStringList args{db.databasePath(), folder, QStringLiteral("2026-12-22")};
            QProcess first;
            QProcess second;
            // Real processes, because the two starts have to find each other through the folder
            // and not through shared memory.
            first.start(QStringLiteral(DAILY_COPIER), args);
            second.start(QStringLiteral(DAILY_COPIER), args);
            QVERIFY(first.waitForFinished(30000));
            QVERIFY(second.waitForFinished(30000));
            QVERIFY2(first.exitCode() == 0 && second.exitCode() == 0,
                     qPrintable(QString::fromUtf8(first.readAllStandardError() + second.readAllStandardError())));
            QStringList said{QString::fromUtf8(first.readAllStandardOutput()).trimmed(),
                             QString::fromUtf8(second.readAllStandardOutput()).trimmed()};
            // Either process may win, so the answers are sorted before the comparison: one says
            // "left", the other "taken".
            said.sort();
            QCOMPARE(said, (QStringList{QStringLiteral("left"), QStringLiteral("taken")}));
            // Just the finished copy remains; the part file of the winner has become it, and the
            // other process left none.
            QCOMPARE(Files(folder), QStringList{DailyBackup::FileName(QDate(2026, 12, 22))});
            QCOMPARE(Verdict(QDir(folder).filePath(DailyBackup::FileName(QDate(2026, 12, 22)))), QStringLiteral("ok"));
        }
    }

    // What killed backups left beside their target goes at the next backup
    // there, but for the part file of a backup still being written.
    void killedBackupsLeaveNothingAtTheNextBackup()
    {
        SKIP_ON_SERVER();
        TestDatabase db;
        AddDepartments(db, 100000);
        const QString folder = QDir(db.folder()).filePath(QStringLiteral("copies"));
        QDir().mkpath(folder);
        const QString copy = QDir(folder).filePath(QStringLiteral("copy.mdb"));
        const QStringList args{QStringLiteral("backup"), QStringLiteral("--database"), db.databasePath(),
                               QStringLiteral("--to"), copy};
        // The fixed seed gives the same series of delays on each run.
        QRandomGenerator random(20261225);
        // A backup whose copy was whole before its kill is no killed backup:
        // it is undone and tried again, so that five are killed midway.
        for (int kills = 0, tries = 0; kills < 5 && tries < 100; ++tries) {
            // Part files of earlier rounds are still lying there, so only one that is not in this
            // list tells that the present tool has begun to write.
            const QStringList before = Parts(folder);
            const auto writing = [&] {
                for (const QString &part : Parts(folder))
                    if (!before.contains(part))
                        return true;
                return false;
            };
            QProcess tool;
            tool.start(QStringLiteral(KELVANE_ADMIN), args);
            // Polled against a deadline of the clock: QTRY counts its steps
            // rather than the time, and on a loaded machine it gave up within
            // seconds, reporting a minute.
            const QDeadlineTimer deadline(60000);
            // Ends when a new part file shows, when the tool has ended, or when the minute is
            // over. The short wait keeps the loop from spinning and lets QProcess notice the end
            // of the tool.
            while (!writing() && tool.state() != QProcess::NotRunning && !deadline.hasExpired())
                tool.waitForFinished(1);
            // Fails only when the time ran out with the tool running and no part file in sight.
            QVERIFY(writing() || tool.state() == QProcess::NotRunning);
            // Waits from 0 to 49999 microseconds, so the kills fall at different points of the
            // copying.
            QThread::usleep(random.bounded(50000));
            tool.kill();
            QVERIFY(tool.state() == QProcess::NotRunning || tool.waitForFinished());
            // The final name exists only if the tool finished before the kill. That copy is
            // removed and the round not counted, so the target is absent when the last backup
            // starts.
            if (QFile::exists(copy))
                QVERIFY(QFile::remove(copy));
            else
                ++kills;
        }
        QVERIFY(!QFile::exists(copy));
        // Without a leftover part file the last backup would have nothing to clear away, and the
        // test would pass idly.
        QVERIFY(!Parts(folder).isEmpty());
        // Stays alive to the end of the test, and so through the tool's run. Its part file has to
        // be told apart from those whose writers are dead.
        const PartFile live(copy); // another backup there, still writing

        QProcess tool;
        tool.start(QStringLiteral(KELVANE_ADMIN), args);
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);

        // The finished copy and the live part file are all that may be left; the part files of the
        // killed tools are gone.
        QCOMPARE(Files(folder), (QStringList{QStringLiteral("copy.mdb"), QFileInfo(live.path()).fileName()}));
        // The copy is complete too, with every department added above.
        QCOMPARE(Departments(copy), QStringLiteral("100000"));
    }

    // The start's copy waits for the sign-in, which replaces a legacy plain
    // password by its hash form; it is taken once a run.
    void startCopyComesAfterTheSignInsUpgrade()
    {
        SKIP_ON_SERVER(); // the copies are of the book file
        TestDatabase db;
        db.execute(QStringLiteral("INSERT INTO 管理用户 VALUES ('Old', 'Pass12', 'Administrators')"));
        const QString copy = QDir(DailyBackup::Folder()).filePath(DailyBackup::FileName(QDate(2026, 12, 22)));
        int runs = 0;
        // Takes the task out again even when a failed check returns early. The task refers to
        // locals of this test and must not outlive them.
        const auto forget = qScopeGuard([] { ModMain::UseFirstSignInTask({}); });
        // Stands in for the program's own task, so that the calls can be counted and the copy is
        // finished when the sign-in returns.
        ModMain::UseFirstSignInTask([&] {
            ++runs;
            DailyBackup::Take(db.databasePath(), DailyBackup::Folder(), Today());
        });
        QVERIFY(ModMain::Main());
        // Main() has only brought the program up to the sign-in. A copy made by now would still
        // hold the plain password.
        QVERIFY(!QFile::exists(copy));

        MessageScript script;
        SignInAs(QStringLiteral("Old"), QStringLiteral("Pass12"));
        QCOMPARE(runs, 1);
        sqlite3 *book = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(copy).constData(), &book, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(book, "SELECT 用户口令 FROM 管理用户 WHERE 用户名称 = 'Old'", -1, &statement, nullptr);
        QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
        // Read from the copy and not from the book: this shows that the upgrade was stored before
        // the copy was taken.
        const QString stored = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(book);
        QVERIFY2(IsHashForm(stored), qPrintable(stored));

        // The answer is set up before the command is triggered, because the question is asked
        // while the command runs.
        script.question(QStringLiteral("确定要重新登录吗？"), QStringLiteral("重新登录"), MessageAnswer::Yes);
        ModMain::MainWindow()->command(QStringLiteral("mnuReLogin"))->trigger();
        ProcessDeletes();
        SignInAs(QStringLiteral("Old"), QStringLiteral("Pass12"));
        // Signing in again within the same run must not start a second copy.
        QCOMPARE(runs, 1);
        VERIFY_MESSAGES(script);
    }

    void endCopy_data()
    {
        QTest::addColumn<QString>("newest"); // the newest copy before the end: none, the start's, an earlier end's
        QTest::addColumn<QString>("since");  // what was written since: nothing, a row as it was, a new row
        QTest::addColumn<bool>("kept");
        QTest::newRow("no copy yet") << "none" << "nothing" << true;
        QTest::newRow("unchanged since the start's copy") << "start" << "nothing" << false;
        // The same value is written again, so the file is touched but its content stays equal. No
        // copy is due, which means that the content decides and not the fact of a write.
        QTest::newRow("a row stored as it was since the start's copy") << "start" << "same row" << false;
        QTest::newRow("changed since the start's copy") << "start" << "new row" << true;
        QTest::newRow("unchanged since an earlier end's copy") << "end" << "nothing" << false;
        QTest::newRow("changed since an earlier end's copy") << "end" << "new row" << true;
    }
    void endCopy()
    {
        QFETCH(QString, newest);
        QFETCH(QString, since);
        QFETCH(bool, kept);
        SKIP_ON_SERVER(); // the copies are of the book file
        TestDatabase db(QDateTime(QDate(2026, 12, 22), QTime(8, 0)));
        const QString folder = DailyBackup::Folder();
        // The time becomes part of the name: 18:30:05 gives the ending -183005, which sets the
        // copy apart from the start's copy of the same day.
        const QDateTime end(QDate(2026, 12, 22), QTime(18, 30, 5));
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('人事部')"));
        QStringList before;
        if (newest == u"start") {
            QVERIFY(DailyBackup::Take(db.databasePath(), folder, QDate(2026, 12, 22)));
            before << DailyBackup::FileName(QDate(2026, 12, 22));
        } else if (newest == u"end") {
            // An end on the day before, so that its name cannot be the one the test expects for
            // its own end.
            const QDateTime earlier(QDate(2026, 12, 21), QTime(17, 0));
            QVERIFY(DailyBackup::TakeAtEnd(db.databasePath(), folder, earlier));
            before << DailyBackup::FileName(earlier);
        }
        if (since == u"same row")
            db.execute(QStringLiteral("UPDATE 部门管理 SET 部门名称 = '人事部'"));
        else if (since == u"new row")
            db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('财务部')"));

        QCOMPARE(DailyBackup::TakeAtEnd(db.databasePath(), folder, end), kept);

        // Copies made earlier stay in either case, as one or two are far below the limit.
        QStringList expected = before;
        if (kept)
            expected << DailyBackup::FileName(end);
        // Appending does not give the order of the listing: in "DateBase-2026-12-22-183005.mdb" a
        // hyphen stands where the start's copy has a dot, and the hyphen sorts first.
        expected.sort();
        QCOMPARE(Files(folder), expected);
        if (kept) {
            const QString copy = QDir(folder).filePath(DailyBackup::FileName(end));
            QCOMPARE(Verdict(copy), QStringLiteral("ok"));
            // One department from the setup, and a second where the row added one, so the copy
            // holds the latest state of the book.
            QCOMPARE(Departments(copy), since == u"new row" ? QStringLiteral("2") : QStringLiteral("1"));
        }
    }

    void endCopyKeepsTheNewestSevenDays()
    {
        SKIP_ON_SERVER(); // the copies are of the book file
        TestDatabase db;
        const QString folder = DailyBackup::Folder();
        QDir().mkpath(folder);
        // Nine files but only seven days, since the 15th and the 21st have two copies each. The
        // limit is on days, so none of them is over it yet.
        const QStringList existing{
            QStringLiteral("DateBase-2026-12-15.mdb"), QStringLiteral("DateBase-2026-12-15-180000.mdb"),
            QStringLiteral("DateBase-2026-12-16.mdb"), QStringLiteral("DateBase-2026-12-17-090000.mdb"),
            QStringLiteral("DateBase-2026-12-18.mdb"), QStringLiteral("DateBase-2026-12-19.mdb"),
            QStringLiteral("DateBase-2026-12-20.mdb"), QStringLiteral("DateBase-2026-12-21.mdb"),
            QStringLiteral("DateBase-2026-12-21-173000.mdb")};
        for (const QString &name : existing)
            QFile(QDir(folder).filePath(name)).open(QIODevice::WriteOnly);
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('人事部')")); // since the newest copy
        const QDateTime end(QDate(2026, 12, 22), QTime(18, 30, 5));

        QVERIFY(DailyBackup::TakeAtEnd(db.databasePath(), folder, end));

        // The 22nd is the eighth day, so the 15th goes with both its files, the first two of the
        // list. Eight files on seven days remain.
        QStringList expected = existing.mid(2);
        expected << QStringLiteral("DateBase-2026-12-22-183005.mdb");
        // The list has the plain name of the 21st before the one with a time, while the folder
        // listing has them the other way round.
        expected.sort();
        QCOMPARE(Files(folder), expected);
    }
};

KELVANE_TEST(TestDailyBackup)
#include "tst_DailyBackup.moc"
