/*
 * Drives the import command through RunAdmin and judges each run three ways: by its exit code, by
 * the text it printed, and by what is then found at the target. The first class brings whole Jet
 * books into a new file or a server schema; the second adds CSV rows to a book. Import builds the
 * command line, and Scalar reads single values back over a connection of its own, so a result is
 * checked in the stored book and not just in the tool's report. Refused runs must also show that
 * the target is unchanged or was not made.
 */
#include "AdminServerFixture.h"
#include "SignIn.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Windows.h"

#include "platform/Connection.h"
#include "platform/Statement.h"
#include "book/BookCheck.h"
#include "shell/ModMain.h"
#include "book/Passwords.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Names are resolved against the folder in the build macro IMPORT_FIXTURES, so a name with ../ can
// reach a file beside that folder, as the "not a Jet file" row does.
QString Fixture(const QString &name)
{
    return QDir(QStringLiteral(IMPORT_FIXTURES)).filePath(name);
}

// The fixed words come first and `more` is appended, so each test picks its target (--database or
// --server) and extra options there.
AdminRun Import(const QString &from, const QStringList &more)
{
    return RunAdmin(QStringList{QStringLiteral("import"), QStringLiteral("--from"), from} + more);
}

// Gives the first column of the first row. A query without a row gives an invalid QVariant, which
// toString turns into empty text, so a query that must tell the two apart has to do so in its SQL.
QVariant Scalar(const BookLocation &location, const QString &sql)
{
    Connection book;
    book.open(location, Connection::Mode::ReadOnly);
    Statement read(book, sql);
    return read.step() ? read.value(0) : QVariant();
}

} // namespace

// kelvane-admin import --from OLD.mdb: an older program's Jet book brought in
// as a new book, checked, whole or nothing.
class TestAdminImport : public QObject {
    Q_OBJECT
private slots:
    void importsEveryTableOfAJetBook()
    {
        // The DateBase folder is not made here, so a good run also shows that the import creates
        // the folder of its target.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DateBase/DateBase.mdb"));

        const AdminRun run = Import(Fixture(QStringLiteral("book.mdb")), {QStringLiteral("--database"), path});

        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        // The counts must agree for each listed table, and what is left behind has to be named:
        // one table and one column exist in the Jet book without a place in the new one. A failure
        // prints the line sought and then the full output.
        for (const QString &line : {QStringLiteral("管理用户: 2 rows read, 2 written"),
                                    QStringLiteral("部门管理: 3 rows read, 3 written"),
                                    QStringLiteral("员工档案: 4 rows read, 4 written"),
                                    QStringLiteral("考勤信息: 3 rows read, 3 written"),
                                    QStringLiteral("员工工资: 2 rows read, 2 written"),
                                    QStringLiteral("not imported (the program does not use it): table 备忘录"),
                                    QStringLiteral("not imported (the program does not use it): columns 负责人 of 部门管理")})
            QVERIFY2(run.output.contains(line), qPrintable(line + QStringLiteral("\n---\n") + run.output));
        QCOMPARE(BookFileProblems(path), QStringList());
        // An exact list, so a log or a temporary file left beside the new book fails the test too.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("DateBase"))).entryList(QDir::Files), QStringList{"DateBase.mdb"});
    }

    void keepsEveryValueAsTheJetBookHadIt_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("value");
        // The inner query fixes the order before group_concat joins the codes, so rows written in
        // another order would give another string.
        QTest::newRow("rows in the Jet book's order")
            << "SELECT group_concat(员工编号, ',') FROM (SELECT 员工编号 FROM 员工档案 ORDER BY rowid)"
            << QVariant("E001,E002,E003,E004");
        // Jet counts days from 1899-12-30, so this date is stored as day -1; it guards the
        // conversion of negative day numbers.
        QTest::newRow("a date before 1899-12-30") << "SELECT 出生日期 FROM 员工档案 WHERE 员工编号 = 'E003'"
                                                 << QVariant("1899-12-29");
        // The first character is U+20BB7, which takes two UTF-16 units and four bytes in UTF-8;
        // handling the units one by one would break it.
        QTest::newRow("a character outside the basic plane")
            << "SELECT 员工姓名 FROM 员工档案 WHERE 员工编号 = 'E004'" << QVariant("𠮷野家");
        QTest::newRow("the empty text stays empty") << "SELECT 籍贯 FROM 员工档案 WHERE 员工编号 = 'E002'"
                                                   << QVariant(QString(""));
        // Asked with IS NULL, which yields 1, because the comparison below is made on text, where
        // NULL and the empty text of the row above could look alike.
        QTest::newRow("NULL stays NULL") << "SELECT 学历 IS NULL FROM 员工档案 WHERE 员工编号 = 'E002'"
                                         << QVariant(1);
        // Only the length is compared: 9600 characters are more than a Jet page holds, so a reader
        // that stopped after the first page would come out short.
        QTest::newRow("a memo on a chain of pages, whole")
            << "SELECT length(工作经验) FROM 员工档案 WHERE 员工编号 = 'E003'" << QVariant(9600);
        QTest::newRow("a date-time") << "SELECT 截止时间 FROM 考勤信息 WHERE 员工编号 = 'E001'"
                                     << QVariant("2026-03-09 17:45:30");
        // The number 1 has to arrive as the two-character text 01, with its leading zero.
        QTest::newRow("a day count kept as a Byte") << "SELECT 应出勤天数 FROM 考勤信息 WHERE 员工编号 = 'E003'"
                                                    << QVariant("01");
        // Jet keeps Currency as a whole number of ten-thousandths, here 63126266, so all four
        // decimals must survive the division.
        QTest::newRow("Currency") << "SELECT 实发工资 FROM 员工工资 WHERE 员工编号 = 'E001'" << QVariant(6312.6266);
        // The import copies the password as it stands; aLegacyUserSignsInToTheImportedBook shows
        // it turned into a hash at sign-in.
        QTest::newRow("a legacy plain password, for sign-in to upgrade")
            << "SELECT 用户口令 FROM 管理用户 WHERE 用户名称 = '张三'" << QVariant("zs123");
        // ANALYZE fills sqlite_stat1, which may hold several rows for a table, one for each index;
        // hence DISTINCT, and 2 for the two tables asked about.
        QTest::newRow("the planner's statistics gathered")
            << "SELECT count(DISTINCT tbl) FROM sqlite_stat1 WHERE tbl IN ('员工档案', '员工工资')" << QVariant(2);
    }
    void keepsEveryValueAsTheJetBookHadIt()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DateBase.mdb"));
        QCOMPARE(Import(Fixture(QStringLiteral("book.mdb")), {QStringLiteral("--database"), path}).exitCode, 0);
        // Both sides are compared as text, so an integer from SQL matches the expected one
        // whatever number type each QVariant holds.
        QCOMPARE(Scalar(BookLocation::File(path), sql).toString(), value.toString());
    }

    void refusesABookItCannotTakeWhole_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("reported");
        QTest::newRow("a table missing") << "missing-table.mdb" << "缺少表：员工评价";
        QTest::newRow("no user of the rights Administrators") << "no-administrator.mdb" << "Administrators";
        QTest::newRow("a column of the wrong kind") << "wrong-kind.mdb" << "表“员工工资”的列“底薪”是 Text，应为 数字";
        // The expected text stops just before the number, so the test does not depend on which
        // page the damage falls in; the overwritten page below is treated the same way.
        QTest::newRow("the last page cut off") << "truncated.mdb" << "表“员工工资”的第 ";
        QTest::newRow("cut short") << "cut-short.mdb" << "的定义不在文件中（文件不完整）";
        QTest::newRow("a page overwritten") << "corrupted.mdb" << "表“员工档案”的第 ";
        // This and the next three rows use one fixture with four bad rows. Each looks for its own
        // message in a full run, so together they show that the import goes on to report later
        // rows after the first bad one.
        QTest::newRow("a repeated employee code")
            << "bad-rows.mdb" << "员工档案 第 5 行（员工编号 E001）: “员工编号”为“E001”，与第 1 行重复";
        QTest::newRow("an empty required value") << "bad-rows.mdb" << "员工档案 第 6 行（员工编号 E006）: 必填的“性别”是空的";
        QTest::newRow("a damaged date") << "bad-rows.mdb" << "员工档案 第 7 行（员工编号 E007）: “出生日期”不是日期（已损坏）";
        QTest::newRow("a damaged text") << "bad-rows.mdb"
                                        << "员工档案 第 8 行（员工编号 E008）: “员工姓名”的文字读不出（字节已损坏）";
        QTest::newRow("not a Jet file") << "../jet/make_fixtures.py" << "不是 Jet 数据库文件";
    }
    void refusesABookItCannotTakeWhole()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, reported);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DateBase.mdb"));

        const AdminRun run = Import(Fixture(fixture), {QStringLiteral("--database"), path});

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(reported) && run.output.contains(QStringLiteral("nothing was imported")),
                 qPrintable(run.output));
        // A refusal must leave the folder empty: no book, and no half-written file either.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void skipBadRowsWritesTheRestAndListsWhatItLeft()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DateBase.mdb"));

        const AdminRun run = Import(Fixture(QStringLiteral("bad-rows.mdb")),
                                    {QStringLiteral("--database"), path, QStringLiteral("--skip-bad-rows")});

        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        // The numbers have to fit together: 9 rows read less 5 written leaves 4, and that many
        // indented row reports are counted.
        QVERIFY2(run.output.contains(QStringLiteral("the book cannot take (left out):"))
                     && run.output.contains(QStringLiteral("员工档案: 9 rows read, 5 written"))
                     && run.output.count(QStringLiteral("  员工档案 第 ")) == 4,
                 qPrintable(run.output));
        // Of the two rows with the code E001 the first one stays, rows 5 to 8 are left out, and
        // the good row after them, E009, still gets in.
        QCOMPARE(Scalar(BookLocation::File(path),
                        QStringLiteral("SELECT group_concat(员工编号, ',') FROM (SELECT 员工编号 FROM 员工档案 ORDER BY rowid)"))
                     .toString(),
                 QStringLiteral("E001,E002,E003,E004,E009"));
    }

    void refusesToWriteOverABook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DateBase.mdb"));
        QCOMPARE(Import(Fixture(QStringLiteral("book.mdb")), {QStringLiteral("--database"), path}).exitCode, 0);
        // Taken after the first import, so the comparison at the end would show even a change that
        // leaves the rows alike.
        const QByteArray bytes = FileBytes(path);

        const AdminRun run = Import(Fixture(QStringLiteral("book.mdb")), {QStringLiteral("--database"), path});

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(QStringLiteral("exists already")), qPrintable(run.output));
        QVERIFY(FileBytes(path) == bytes);
    }

    void aServerBookGetsTheSameRows()
    {
        SKIP_WITHOUT_SERVER();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DateBase.mdb"));
        // The file import serves as the reference: the server book must give the same sums for its
        // tables as this one.
        QCOMPARE(Import(Fixture(QStringLiteral("book.mdb")), {QStringLiteral("--database"), path}).exitCode, 0);
        const ServerSchema schema;

        const AdminRun run = Import(Fixture(QStringLiteral("book.mdb")), {QStringLiteral("--server"), schema.conninfo()});

        QVERIFY2(run.exitCode == 0 && run.output.contains(QStringLiteral("员工档案: 4 rows read, 4 written")),
                 qPrintable(run.output));
        QCOMPARE(BookSums(schema.book()), BookSums(BookLocation::File(path)));
        // The same import again onto the schema that now holds a book; it must be refused rather
        // than add the rows twice.
        const AdminRun again = Import(Fixture(QStringLiteral("book.mdb")), {QStringLiteral("--server"), schema.conninfo()});
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.output.contains(QStringLiteral("已经有账套")), qPrintable(again.output));
    }

    void aDamagedBookLeavesTheServerAsItWas()
    {
        SKIP_WITHOUT_SERVER();
        const ServerSchema schema;
        const AdminRun run = Import(Fixture(QStringLiteral("bad-rows.mdb")), {QStringLiteral("--server"), schema.conninfo()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(QStringLiteral("nothing was imported")), qPrintable(run.output));
        // The map is keyed by table, so empty means that no table was left, not merely that no
        // rows were.
        QVERIFY(TablesAndRows(schema.book()).isEmpty());
    }

    void aLegacyUserSignsInToTheImportedBook()
    {
        TestDatabase db;
        // Stays null when the tests run on files; the code below uses that to tell the two cases
        // apart.
        std::unique_ptr<ServerSchema> schema;
        QStringList target;
        if (TestDatabase::onServer()) {
            schema = std::make_unique<ServerSchema>();
            target = {QStringLiteral("--server"), schema->conninfo()};
        } else {
            // The import refuses a target that exists, so the test's own book must go first, after
            // its connection is closed. The -wal and -shm files go with it, since SQLite would
            // look for them beside a new book of the same name.
            ModMain::DBConn().close();
            for (const QString &side : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(db.databasePath() + side);
            target = {QStringLiteral("--database"), db.databasePath()};
        }
        const AdminRun run = Import(Fixture(QStringLiteral("book.mdb")), target);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        const BookLocation book = schema ? schema->book() : BookLocation::File(db.databasePath());
        if (schema) {
            // Names the imported server book in the settings before Main runs; sync writes the
            // file out at once.
            QSettings settings(ModMain::SettingsPath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Server"), schema->conninfo());
            settings.sync();
        }

        QVERIFY(ModMain::Main());
        SignInAs(QStringLiteral("张三"), QStringLiteral("zs123"));

        QVERIFY(VisibleWindow(QStringLiteral("Frmmdimain")));
        // The rights come from the imported user row, so this shows that the sign-in used the new
        // book.
        QCOMPARE(ModMain::SignIn().LoginPopedom, QStringLiteral("Guest"));
        // Read straight from the book: the plain text imported as zs123 must now be stored as a
        // hash that the same password still matches.
        const QString stored = Scalar(book, QStringLiteral("SELECT 用户口令 FROM 管理用户 WHERE 用户名称 = '张三'")).toString();
        QVERIFY(IsHashForm(stored));
        QVERIFY(CheckPassWord(stored, QStringLiteral("zs123")));
    }
};

// kelvane-admin import --from FILE.csv --table TABLE: rows added to an existing book.
class TestAdminImportCsv : public QObject {
    Q_OBJECT
private slots:
    void addsTheRowsAndTellsTheCounts()
    {
        TestDatabase db;
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("部门.csv"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Starts with the UTF-8 byte order mark and ends its lines with CR LF, as spreadsheet
        // programs often write CSV. The mark must not become part of the first heading, or the
        // column name would not match.
        file.write("\xEF\xBB\xBF部门名称\r\n人事部\r\n财务部\r\n");
        // Closed before the tool starts, so the buffered bytes are in the file when it is read.
        file.close();
        const QStringList target = TestDatabase::onServer()
                                       ? QStringList{QStringLiteral("--server"), db.book().server}
                                       : QStringList{QStringLiteral("--database"), db.databasePath()};

        const AdminRun run = Import(csv, QStringList{QStringLiteral("--table"), QStringLiteral("部门管理")} + target);

        QVERIFY2(run.exitCode == 0 && run.output.contains(QStringLiteral("部门管理: 2 rows read, 2 written")),
                 qPrintable(run.output));
        // Counts the whole table, so it relies on the test database starting without departments.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM 部门管理")).toInt(), 2);
    }

    void refusesAFileThatIsNoBook()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("部门.csv"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A well-formed CSV file, so the missing book is the one reason left for the refusal: rows
        // for a table need a book that is already there, while a Jet import makes its own.
        file.write("部门名称\n人事部\n");
        file.close();
        const AdminRun run = Import(csv, {QStringLiteral("--table"), QStringLiteral("部门管理"), QStringLiteral("--database"),
                                          dir.filePath(QStringLiteral("none.mdb"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(QStringLiteral("does not exist")), qPrintable(run.output));
    }
};

KELVANE_TEST(TestAdminImport)
KELVANE_TEST(TestAdminImportCsv)
#include "tst_AdminImport.moc"
