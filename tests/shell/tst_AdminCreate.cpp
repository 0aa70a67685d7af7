#include "TestDatabase.h"
#include "TestRegistry.h"

#include "book/Administrators.h"
#include "book/BookCheck.h"
#include "platform/BookFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <sys/resource.h>

namespace {

QStringList CreateArguments(const QString &book)
{
    return {QStringLiteral("create"), QStringLiteral("--database"), book};
}

QStringList Parts(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.part-*")}, QDir::Files | QDir::Hidden);
}

// A field of /proc/PID/status in kB, or the process's state letter.
QString Status(qint64 pid, const QString &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field.toLatin1() + ':'))
            return QString::fromLatin1(line.mid(field.size() + 1)).simplified().section(u' ', 0, 0);
    }
    return {};
}

// The address space the tool holds while it waits for the password, that
// is just before it hashes it: asleep, and the same a few times running.
qint64 AddressSpaceBeforeHashing(const QString &book)
{
    QProcess tool;
    tool.start(QStringLiteral(KELVANE_ADMIN), CreateArguments(book));
    if (!tool.waitForStarted())
        return -1;
    qint64 size = -1;
    for (int steady = 0, tries = 0; steady < 5 && tries < 600; ++tries) {
        QThread::msleep(20);
        const qint64 now = Status(tool.processId(), QStringLiteral("VmSize")).toLongLong();
        const bool asleep = Status(tool.processId(), QStringLiteral("State")) == u"S";
        steady = asleep && now == size ? steady + 1 : 0;
        size = now;
    }
    tool.kill();
    tool.waitForFinished();
    return size * 1024;
}

qint64 Now()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 WrittenSince(qint64 start)
{
    return Now() - start;
}

// Starts a create and returns when it begins to write (a new file in the
// book's folder, beside what killed ones left), in microseconds of the
// steady clock; -1 when it ended first.
qint64 StartedWriting(QProcess &tool, const QString &book)
{
    const QString folder = QFileInfo(book).path();
    const QStringList left = Parts(folder);
    tool.start(QStringLiteral(KELVANE_ADMIN), CreateArguments(book));
    if (!tool.waitForStarted())
        return -1;
    tool.write("s3cret\n");
    tool.waitForBytesWritten();
    tool.closeWriteChannel();
    while (!tool.waitForFinished(0)) {
        if (Parts(folder) != left || QFileInfo::exists(book))
            return Now();
        QThread::usleep(100);
    }
    return -1;
}

struct Run {
    int exitCode = -1;
    QString said;
};

// `addressSpace`: the most the tool may map, 0 for no limit.
Run Create(const QString &book, rlim_t addressSpace = 0)
{
    QProcess tool;
    if (addressSpace > 0) {
        tool.setChildProcessModifier([addressSpace] {
            const rlimit limit{addressSpace, addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        });
    }
    tool.start(QStringLiteral(KELVANE_ADMIN), CreateArguments(book));
    tool.write("s3cret\n");
    tool.closeWriteChannel();
    tool.waitForFinished(30000);
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError())};
}

} // namespace

// kelvane-admin create: a new book where none is, whole or not at all.
class TestAdminCreate : public QObject {
    Q_OBJECT
private slots:
    void leavesNoBook_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("said");
        // Room for the tool, not for the password library's 64 MiB hash.
        QTest::newRow("no memory for the password's hash") << "memory" << "管理员密码无法加密（内存不足，无法加密密码）";
        QTest::newRow("a file where the book's folder would be") << "folder" << "无法写入";
    }
    void leavesNoBook()
    {
        SKIP_ON_SERVER(); // a book file
        QFETCH(QString, failure);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("DateBase"));
        const QString book = QDir(folder).filePath(QStringLiteral("DateBase.mdb"));
        rlim_t addressSpace = 0;
        if (failure == u"memory") {
#if defined(__SANITIZE_ADDRESS__)
            QSKIP("the sanitizers' shadow memory takes no address-space limit");
#endif
            const qint64 before = AddressSpaceBeforeHashing(book);
            QVERIFY(before > 0);
            addressSpace = rlim_t(before) + 32 * 1024 * 1024;
        } else {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }

        const Run run = Create(book, addressSpace);

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.said.contains(said), qPrintable(run.said));
        QVERIFY(!QFileInfo::exists(book));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 failure == u"folder" ? QStringList{QStringLiteral("DateBase")} : QStringList());
        if (failure == u"memory")
            QCOMPARE(Parts(folder), QStringList());
    }

    // Killed at any moment of its writing, a create leaves either no book
    // or the whole new one in the book's place, never a part of one; the
    // next create there tidies up what the killed ones left.
    void killedCreateLeavesNoPartialBook()
    {
        SKIP_ON_SERVER(); // a book file
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("DateBase"));
        const QString book = QDir(folder).filePath(QStringLiteral("DateBase.mdb"));
        // How long the writing takes, from its first file to the book.
        QProcess first;
        const qint64 writing = StartedWriting(first, book);
        QVERIFY(writing >= 0);
        while (!QFileInfo::exists(book) && !first.waitForFinished(0))
            QThread::usleep(100);
        const qint64 span = std::max<qint64>(WrittenSince(writing), 1000);
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitCode(), 0);

        QRandomGenerator random(20261225);
        int whole = 0;
        for (int kill = 0; kill < 20; ++kill) {
            QFile::remove(book);
            QProcess tool;
            QVERIFY(StartedWriting(tool, book) >= 0);
            // Past the writing now and then, so that some kills find the book whole.
            QThread::usleep(random.bounded(quint32(span + span / 2)));
            tool.kill();
            QVERIFY(tool.waitForFinished());

            const QString at = QStringLiteral("kill %1").arg(kill);
            if (!QFileInfo::exists(book))
                continue;
            ++whole;
            QVERIFY2(BookFileProblems(book).isEmpty(), qPrintable(at));
            QVERIFY2(IntegrityProblems(book).isEmpty(), qPrintable(at));
            QVERIFY2(BookFileAdministratorProblems(book).isEmpty(), qPrintable(at));
        }
        qInfo("%d of 20 creates killed while writing had made their book (span %lld us)", whole, span);

        QFile::remove(book);
        QCOMPARE(Create(book).exitCode, 0);
        QCOMPARE(Parts(folder), QStringList());
        QCOMPARE(BookFileAdministratorProblems(book), QStringList());
    }
};

KELVANE_TEST(TestAdminCreate)
#include "tst_AdminCreate.moc"
