#include "TestRegistry.h"

#include "book/Schema.h"
#include "platform/Connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

// A book with one department, `name`; `broken` leaves a table out.
void MakeBook(const QString &path, const QString &name, bool broken = false)
{
    Connection connection;
    connection.open(path, Connection::Mode::CreateNew);
    CreateSchema(connection);
    connection.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('%1')").arg(name));
    if (broken)
        connection.execute(QStringLiteral("DROP TABLE 员工评价"));
}

QString Department(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT group_concat(部门名称) FROM 部门管理", -1, &statement, nullptr);
    const QString name = sqlite3_step(statement) == SQLITE_ROW
        ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
        : QString();
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return name;
}

struct Run {
    int exitCode = -1;
    QString output;
};

Run Restore(const QString &from, const QString &book)
{
    QProcess tool;
    tool.start(QStringLiteral(KELVANE_ADMIN),
               {QStringLiteral("restore"), QStringLiteral("--from"), from, QStringLiteral("--database"), book});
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
        QDir(dir.path()).mkpath(QStringLiteral("DateBase"));
        MakeBook(book, QStringLiteral("今天的部门"));
        MakeBook(backup, QStringLiteral("备份的部门"));

        const Run run = Restore(backup, book);

        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QStringLiteral("restored ")), qPrintable(run.output));
        QCOMPARE(Department(book), QStringLiteral("备份的部门"));
        const QStringList kept = QDir(QFileInfo(book).path()).entryList({QStringLiteral("DateBase-replaced-*.mdb")});
        QCOMPARE(kept.size(), 1);
        QVERIFY(run.output.contains(kept[0]));
        QCOMPARE(Department(QDir(QFileInfo(book).path()).filePath(kept[0])), QStringLiteral("今天的部门"));
        QCOMPARE(Department(backup), QStringLiteral("备份的部门"));
    }

    void restoresIntoAFreshFolder()
    {
        QTemporaryDir dir;
        const QString book = QDir(dir.path()).filePath(QStringLiteral("new/DateBase/DateBase.mdb"));
        const QString backup = QDir(dir.path()).filePath(QStringLiteral("copy.mdb"));
        MakeBook(backup, QStringLiteral("备份的部门"));
        const Run run = Restore(backup, book);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Department(book), QStringLiteral("备份的部门"));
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
        QTest::newRow("the book open in a program") << "whole" << true << "is open in a program";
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
        if (backupKind == u"whole" || backupKind == u"broken")
            MakeBook(backup, QStringLiteral("备份的部门"), backupKind == u"broken");
        else if (backupKind == u"empty")
            QFile(backup).open(QIODevice::WriteOnly);
        // A program holding the book open, as the running program does.
        QProcess program;
        if (bookOpen) {
            program.start(QStringLiteral("sqlite3"), {book});
            QVERIFY(program.waitForStarted());
            program.write("PRAGMA journal_mode=WAL; SELECT count(*) FROM 部门管理;\n");
            QVERIFY(program.waitForReadyRead(5000));
        }

        const Run run = Restore(backup, book);
        if (bookOpen) {
            program.closeWriteChannel();
            program.waitForFinished();
        }

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(said), qPrintable(run.output));
        QCOMPARE(Department(book), QStringLiteral("今天的部门"));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*replaced*")}), QStringList());
    }
};

KELVANE_TEST(TestAdminRestore)
#include "tst_AdminRestore.moc"
