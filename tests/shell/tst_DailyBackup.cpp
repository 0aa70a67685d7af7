#include "DbErrors.h"
#include "MessageScript.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/BookCopy.h"
#include "platform/DbError.h"
#include "shell/DailyBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <sqlite3.h>

namespace {

QString Verdict(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    QString verdict = sqlite3_step(statement) == SQLITE_ROW
        ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
        : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return verdict;
}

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

QStringList Files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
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
        writer.start(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), db.databasePath()});
        QVERIFY(writer.waitForStarted());
        writer.write(script.toUtf8());
        writer.closeWriteChannel();
        QTRY_VERIFY(db.scalar(QStringLiteral("SELECT count(*) FROM 部门管理")).toInt() > 200);

        const QString copy = QDir(db.folder()).filePath(QStringLiteral("copy.mdb"));
        CopyBook(db.databasePath(), copy);
        QVERIFY(writer.waitForFinished(60000));

        QCOMPARE(Verdict(copy), QStringLiteral("ok"));
        const QList<qint64> counts = Counts(copy, {QStringLiteral("SELECT count(*) FROM 部门管理 WHERE 部门名称 LIKE 'A%'"),
                                                   QStringLiteral("SELECT count(*) FROM 部门管理 WHERE 部门名称 LIKE 'B%'")});
        QVERIFY(counts[0] > 0);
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
        VERIFY_DB_ERROR(CopyBook(QDir(db.folder()).filePath(QStringLiteral("none.mdb")), copy), SQLITE_CANTOPEN);
        QFile kept(copy);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("older copy"));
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
        QTRY_VERIFY(other.canReadLine() || other.waitForReadyRead(100));
        QVERIFY(BookInUse(db.databasePath()));
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished());

        const QString copy = QDir(db.folder()).filePath(QStringLiteral("copy.mdb"));
        CopyBook(db.databasePath(), copy);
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
        QCOMPARE(QFileInfo(copy).permissions(), QFileInfo(db.databasePath()).permissions());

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
        TestDatabase db(QDateTime(QDate(2026, 12, 22), QTime(8, 0)));
        const QString copy = QDir(DailyBackup::Folder()).filePath(DailyBackup::FileName(QDate(2026, 12, 22)));
        MessageScript messages;
        if (TestDatabase::onServer()) {
            QFile left(db.databasePath());
            QVERIFY(left.open(QIODevice::WriteOnly));
            left.write("a book file from before the move");
            left.close();
            QVERIFY(!DailyBackup::StartInBackground());
            QVERIFY(!QFile::exists(copy));
            QVERIFY(!QFile::exists(DailyBackup::Folder()));
        } else {
            db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('人事部')"));
            QVERIFY(DailyBackup::StartInBackground());
            QTRY_VERIFY(QFile::exists(copy));
            QCOMPARE(Verdict(copy), QStringLiteral("ok"));
            QCOMPARE(Counts(copy, {QStringLiteral("SELECT count(*) FROM 部门管理")}), QList<qint64>{1});
        }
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
        QTest::newRow("second start of the day") << QList<int>{21, 22} << 22 << false << QList<int>{21, 22};
        QTest::newRow("eighth day drops the oldest") << QList<int>{15, 16, 17, 18, 19, 20, 21} << 22 << true
                                                     << QList<int>{16, 17, 18, 19, 20, 21, 22};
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
        QVERIFY(folder.startsWith(db.folder()));
        QDir().mkpath(folder);
        for (int day : existingDays) {
            QFile file(QDir(folder).filePath(DailyBackup::FileName(QDate(2026, 12, day))));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFile(QDir(folder).filePath(QStringLiteral("DateBase-2026-12-20.mdb.part-Ab12Cd"))).open(QIODevice::WriteOnly);
        QFile(QDir(folder).filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);

        QCOMPARE(DailyBackup::Take(db.databasePath(), folder, QDate(2026, 12, today)), taken);

        QStringList expected;
        for (int day : keptDays)
            expected << DailyBackup::FileName(QDate(2026, 12, day));
        expected << QStringLiteral("notes.txt");
        QCOMPARE(Files(folder), expected);
        if (taken)
            QCOMPARE(Verdict(QDir(folder).filePath(DailyBackup::FileName(QDate(2026, 12, today)))), QStringLiteral("ok"));
    }
};

KELVANE_TEST(TestDailyBackup)
#include "tst_DailyBackup.moc"
