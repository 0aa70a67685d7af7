/*
 * Runs ModMain::Main() on SQLite book files, from missing or damaged to whole, and checks what it
 * shows and leaves behind. The refusal tests build a file in a temporary application folder,
 * script the expected box, run Main(), then check the end status, the closed connection and the
 * file itself. The remaining tests check the refusal's wording, a normal start up to the sign-in
 * window, and that queries get connections separate from the program's own.
 */
#include "MessageScript.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Windows.h"

#include "book/BookCheck.h"
#include "book/Schema.h"
#include "platform/Connection.h"
#include "platform/Platform.h"
#include "shell/ModMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Relative to the application folder, which the tests replace with a temporary one.
const QString BookPath = QStringLiteral("DateBase/DateBase.mdb");

// A book as the database tool makes it, then changed by `sql`; closed, so
// nothing is left beside it.
void WriteBook(const QString &path, const QStringList &sql)
{
    Connection connection;
    connection.open(path, Connection::Mode::CreateNew);
    CreateSchema(connection);
    for (const QString &statement : sql)
        connection.execute(statement);
}

// Returns the suffixes of the side files SQLite keeps next to a database: -wal and -shm for
// write-ahead logging, -journal for a rollback journal. An empty list means that none exists.
QStringList LeftBeside(const QString &path)
{
    QStringList found;
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        if (QFile::exists(path + suffix))
            found << suffix;
    return found;
}

// A file that cannot be opened gives an empty array, just as a file of 0 bytes does.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void refusesAFileThatIsNotAWholeBook_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("0 bytes") << "empty" << QStringList{"文件是空的（0 字节）"};
        QTest::newRow("not a database at all") << "text" << QStringList{"文件不是数据库文件"};
        QTest::newRow("another program's database file")
            << "foreign"
            << QStringList{"缺少表：管理用户、部门管理、员工职务、员工档案、考勤信息、员工评价、请假信息、员工工资"};
        QTest::newRow("a table missing") << "missing table" << QStringList{"缺少表：员工评价"};
        QTest::newRow("a column missing in the middle") << "missing column" << QStringList{"表“员工档案”缺少列：籍贯"};
        // The renamed column is reported only as missing; the unknown name 籍贯地 that takes its
        // place gets no line of its own.
        QTest::newRow("a column renamed") << "renamed column" << QStringList{"表“员工档案”缺少列：籍贯"};
        // 部门名称 is present but second, so a check for missing names alone would pass this table;
        // the order of columns has to be compared.
        QTest::newRow("two columns swapped")
            << "swapped columns" << QStringList{"表“部门管理”的第 1 列应为“部门名称”，实为“x”"};
        // The placeholders are filled in by the test, once the size of the finished file is known.
        QTest::newRow("the last page cut short")
            << "truncated"
            << QStringList{"文件被截断或已损坏：长度 %1 字节，应为 %2 页 × 4096 字节 = %3 字节"};
    }
    void refusesAFileThatIsNotAWholeBook()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, problems);
        QTemporaryDir folder;
        int ended = -1;
        SetPlatformStandIns(PlatformStandIns{[&](int status) { ended = status; }, {}, [&] { return folder.path(); }});
        QDir(folder.path()).mkpath(QStringLiteral("DateBase"));
        const QString path = QDir(folder.path()).filePath(BookPath);
        const QString dropEmployeePlace = QStringLiteral("ALTER TABLE 员工档案 DROP COLUMN 籍贯");
        // Opening for writing is enough to create the 0-byte file. The text file is 4096 bytes,
        // one full page, so its length is plausible and its contents must give it away.
        if (kind == u"empty" || kind == u"text") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (kind == u"text")
                file.write(QByteArray(4096, 'x'));
        } else if (kind == u"foreign") {
            Connection other;
            other.open(path, Connection::Mode::CreateNew);
            // The journal mode is recorded in a SQLite file's header. If Main() switched this file
            // to write-ahead logging before refusing it, the byte comparison below would fail.
            other.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
            other.execute(QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"));
        } else if (kind == u"missing table") {
            WriteBook(path, {QStringLiteral("DROP TABLE 员工评价")});
        } else if (kind == u"missing column") {
            WriteBook(path, {dropEmployeePlace});
        } else if (kind == u"renamed column") {
            WriteBook(path, {QStringLiteral("ALTER TABLE 员工档案 RENAME COLUMN 籍贯 TO 籍贯地")});
        } else if (kind == u"swapped columns") {
            WriteBook(path, {QStringLiteral("DROP TABLE 部门管理"), QStringLiteral("CREATE TABLE 部门管理 (x, 部门名称)")});
        } else if (kind == u"truncated") {
            // The recursive query counts from 1 to 300 and adds the departments 部门1 to 部门300, so
            // that the file holds real data before it is cut.
            WriteBook(path, {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                            "WHERE i < 300) INSERT INTO 部门管理 SELECT '部门' || i FROM n")});
            QFile file(path);
            const qint64 whole = file.size();
            // Less than a page is cut off. A whole file of 81920 bytes, for example, becomes
            // 80920, and the text must then say: 80920 bytes, should be 20 pages × 4096 = 81920.
            QVERIFY(file.resize(whole - 1000));
            problems = {problems.first().arg(whole - 1000).arg(whole / 4096).arg(whole)};
        }
        const QByteArray before = Contents(path);
        // No side file may exist beforehand, so any found after the run was left by Main().
        QCOMPARE(LeftBeside(path), QStringList());

        MessageScript script;
        script.expect(BookRefusalText(path, problems), QStringLiteral("Kelvane"), MessageIcon::Error);
        QVERIFY(!ModMain::Main());

        VERIFY_MESSAGES(script);
        QCOMPARE(ended, 1);
        QVERIFY(!VisibleWindow(QStringLiteral("FrmLogin")));
        QVERIFY(!ModMain::DBConn().isOpen());
        // Refusing must not alter a single byte, even where opening the file as a database would.
        QVERIFY(Contents(path) == before);
        QCOMPARE(LeftBeside(path), QStringList());
        SetPlatformStandIns({});
    }

    // The wording is spelled out here because the test above builds its expected text with
    // BookRefusalText() itself and would not notice a change in it.
    void refusalNamesTheFileAndSaysItIsUntouched()
    {
        QCOMPARE(BookRefusalText(QStringLiteral("/data/DateBase/DateBase.mdb"), {QStringLiteral("缺少表：员工评价")}),
                 QStringLiteral("数据库文件 /data/DateBase/DateBase.mdb 不是完整的账套，程序不能使用它：\r\n"
                                "缺少表：员工评价\r\n文件未作任何改动。"));
    }

    void refusesAnUnusableFile_data()
    {
        QTest::addColumn<QByteArray>("contents"); // null: no file at all
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << QByteArray() << QStringLiteral("错误描述：无法打开数据库文件。unable to open database file\r\n错误代码：14");
    }
    void refusesAnUnusableFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        int ended = -1;
        SetPlatformStandIns(PlatformStandIns{[&](int status) { ended = status; }, {}, [&] { return folder.path(); }});
        const QString path = QDir(folder.path()).filePath(QStringLiteral("DateBase/DateBase.mdb"));
        // Null differs from empty here: a null row leaves out the DateBase folder as well as the
        // file, while an empty array would create a 0-byte file.
        if (!contents.isNull()) {
            QDir(folder.path()).mkpath(QStringLiteral("DateBase"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }

        MessageScript script;
        script.expect(expected, QStringLiteral("Kelvane"), MessageIcon::Error);
        QVERIFY(!ModMain::Main());

        VERIFY_MESSAGES(script);
        QCOMPARE(ended, 1);
        QVERIFY(!VisibleWindow(QStringLiteral("FrmLogin")));
        QVERIFY(!ModMain::DBConn().isOpen());
        QCOMPARE(QFile::exists(path), !contents.isNull()); // never creates the file
        SetPlatformStandIns({});
    }

    void opensTheBookAndShowsSignIn()
    {
        TestDatabase db;
        MessageScript script;
        QVERIFY(ModMain::Main());
        // Nothing was scripted, as a whole book must open without a message.
        VERIFY_MESSAGES(script);
        QVERIFY(ModMain::DBConn().isOpen());
        QVERIFY(VisibleWindow(QStringLiteral("FrmLogin")));
        // The main window must not be up yet while sign-in is still waiting.
        QVERIFY(!VisibleWindow(QStringLiteral("Frmmdimain")));
    }

    void queriesRunOnConnectionsOfTheirOwn()
    {
        TestDatabase db;
        // Only E1 works the 夜班 shift, so the query below must find one record out of two.
        db.execute(QStringLiteral("INSERT INTO 员工档案 (员工编号, 性别, 婚姻状况, 所在部门, 职称, 排班) VALUES "
                                  "('E1','男','已婚','人事部','工程师','夜班'), ('E2','女','未婚','人事部','工程师','全天')"));
        // The spaces around the condition are deliberate test input: the query has to work with
        // them. The ? is filled from the list of values that follows.
        const RecordSource night = RecordSource::Query(QStringLiteral("员工档案"), {}, QStringLiteral("  排班 = ?  "),
                                                       {QStringLiteral("夜班")});
        auto first = ModMain::OpenQuery(night);
        auto second = ModMain::OpenQuery(night);
        QVERIFY(&first->recordset().connection() != &second->recordset().connection());
        QVERIFY(&first->recordset().connection() != &ModMain::DBConn());
        // Dropping the first query must leave the second one's records readable, which a shared
        // connection could break.
        first.reset();
        QCOMPARE(second->recordset().recordCount(), 1);
        QCOMPARE(second->recordset().field(0).toString(), QStringLiteral("E1"));
    }
};

KELVANE_TEST(TestStartup)
#include "tst_Startup.moc"
