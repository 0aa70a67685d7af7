#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/BookFile.h"
#include "shell/ModMain.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QThread>

// A program killed (SIGKILL) at any moment while it saves loses no row it
// confirmed and leaves a book that passes the engine's full check (a file
// book), or whose write lock the next program gets (a server book: the next
// writer is the next child). Each row and its change-log row are there both
// or neither.
class TestCrashSafety : public QObject {
    Q_OBJECT
private slots:
    void killedWriterLosesNoConfirmedRow()
    {
        TestDatabase db;
        ModMain::DBConn().close(); // only the child writes
        QRandomGenerator random(20261222);
        QSet<QString> confirmed;
        constexpr int Kills = 40;
        for (int kill = 0; kill < Kills; ++kill) {
            QProcess child;
            const QString first = QString::number(kill * 100000);
            child.start(QStringLiteral(CRASH_WRITER), db.book().onServer()
                                                          ? QStringList{QStringLiteral("--server"), db.book().server, first}
                                                          : QStringList{db.databasePath(), first});
            QVERIFY(child.waitForStarted());
            // Killed after a random number of confirmed rows (none included),
            // then a random moment later: before, inside or after a commit.
            const int waitFor = int(random.bounded(8));
            QByteArray printed;
            while (printed.count('\n') < waitFor && child.state() == QProcess::Running)
                if (child.waitForReadyRead(10000))
                    printed += child.readAllStandardOutput();
            QThread::usleep(random.bounded(3000));
            child.kill();
            QVERIFY(child.waitForFinished());
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            printed += child.readAllStandardOutput();
            for (const QByteArray &line : printed.split('\n'))
                if (!line.isEmpty())
                    confirmed.insert(QStringLiteral("T") + QString::fromLatin1(line));

            if (!db.book().onServer())
                QCOMPARE(IntegrityProblems(db.databasePath()), QStringList());
            ModMain::DBConn().open(db.book());
            QSet<QString> stored;
            for (const QVariantList &row : db.rows(QStringLiteral("SELECT 员工职务 FROM 员工职务")))
                stored.insert(row.value(0).toString());
            QSet<QString> logged;
            for (const QVariantList &row : db.rows(QStringLiteral("SELECT 新值 FROM 修改记录 WHERE 表名 = '员工职务' "
                                                                  "AND 操作 = '添加' AND 用户名称 = 'crash_writer'")))
                logged.insert(row.value(0).toString());
            const qint64 logRows = db.scalar(QStringLiteral("SELECT count(*) FROM 修改记录")).toLongLong();
            ModMain::DBConn().close();
            QVERIFY2(stored.contains(confirmed),
                     qPrintable(QStringLiteral("kill %1: a confirmed row is missing").arg(kill)));
            QVERIFY2(logged == stored && logRows == stored.size(),
                     qPrintable(QStringLiteral("kill %1: %2 rows, %3 log rows").arg(kill).arg(stored.size()).arg(logRows)));
        }
        QVERIFY(confirmed.size() > Kills); // the kills came while rows were being saved
    }
};

KELVANE_TEST(TestCrashSafety)
#include "tst_CrashSafety.moc"
