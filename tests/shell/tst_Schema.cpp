/*
 * Compares the book's tables with fixed expectations: column names, order and types, the rules
 * that refuse bad rows, and the positions looked up by name. The database behind TestDatabase may
 * be a SQLite file or a server, so where the two differ a row carries both expectations and
 * TestDatabase::onServer() chooses. The last tests run the admin tool as a separate process, feed
 * it the password on standard input and then look at the file it made or left alone.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "book/Passwords.h"
#include "book/Schema.h"
#include "platform/DbError.h"
#include "platform/Engine.h"
#include "platform/ServerSql.h"
#include "shell/ModMain.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

// How an engine refuses a write: the number the windows test and the
// engine's own code.
struct Refusal {
    qint32 number = 0;
    // Tells apart rules that share one number: a repeated value and a failed check both come as
    // ValueRefused.
    int engineCode = 0;
};

} // namespace

// Lets QTest carry a Refusal in a data column, which needs a type known to Qt's meta-type system.
// The macro has to stand at global scope.
Q_DECLARE_METATYPE(Refusal)

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void columnsInTheirOrder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("管理用户") << "管理用户" << "用户名称,用户口令,用户权限";
        QTest::newRow("部门管理") << "部门管理" << "部门名称";
        QTest::newRow("员工职务") << "员工职务" << "员工职务";
        QTest::newRow("员工档案") << "员工档案"
                              << "员工编号,员工姓名,性别,籍贯,出生日期,学历,专业,身份证号,婚姻状况,政治面貌,电话号码,"
                                 "邮政编码,电子邮箱,家庭地址,进入公司时间,起薪时间,所在部门,调入部门时间,职称,职称时间,"
                                 "原身份,原职务,原来工作单位,参加工作时间,工作经验,其它备注,排班";
        QTest::newRow("考勤信息") << "考勤信息"
                              << "员工编号,员工姓名,性别,职务,所在部门,全勤天数,应出勤天数,年度,月份,起始日期,截止日期,"
                                 "起始时间,截止时间,请假类型,审批人,请假事由,其它假天数,其它假说明,迟到早退次数,"
                                 "延时加班小时,休息日加班小时,休假日加班小时,旷工次数,备注";
        QTest::newRow("员工评价") << "员工评价"
                              << "员工编号,员工姓名,所在部门,评价日期,工作业绩,业绩说明,工作态度,态度说明,工作水平,"
                                 "水平说明,其它备注";
        QTest::newRow("请假信息") << "请假信息" << "员工编号,员工姓名,起始时间,终止时间,原因";
        QTest::newRow("员工工资") << "员工工资"
                              << "员工编号,员工姓名,所在部门,底薪,加班费,补贴,房贴,奖金,其它,养老金,医疗保险,实发工资,计发时间";
        QTest::newRow("修改记录") << "修改记录" << "时间,用户名称,表名,员工编号,记录,操作,列名,原值,新值";
    }
    void columnsInTheirOrder()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        TestDatabase db;
        // The order matters to INSERT statements without a column list, such as those in
        // rulesRefuse, where values go in by position.
        QCOMPARE(ModMain::DBConn().columnNames(table).join(u','), columns);
        QCOMPARE(ModMain::DBConn().tableNames().size(), 9); // the eight the windows keep and the change log
    }

    // Numbers as double precision (REAL to the recordset), dates as dates
    // and date-times without fractions on the server; the file keeps both as
    // text.
    void columnTypes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QString>("serverType");
        QTest::newRow("number") << "员工工资" << "底薪" << "REAL" << "REAL";
        QTest::newRow("date") << "员工工资" << "计发时间" << "TEXT" << "DATE";
        QTest::newRow("date-time") << "考勤信息" << "起始时间" << "TEXT" << "TIMESTAMP(0) WITHOUT TIME ZONE";
        QTest::newRow("text") << "员工档案" << "员工姓名" << "TEXT" << "TEXT";
        QTest::newRow("long text") << "员工档案" << "其它备注" << "TEXT" << "TEXT";
        QTest::newRow("user name") << "管理用户" << "用户名称" << "TEXT" << "TEXT";
    }
    void columnTypes()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, fileType);
        QFETCH(QString, serverType);
        TestDatabase db;
        // Stays empty if the table has no such column, and the comparison then fails.
        QString created;
        for (const EngineColumn &found : ModMain::DBConn().columns(table))
            if (found.name == column)
                created = found.createdType;
        QCOMPARE(created, TestDatabase::onServer() ? serverType : fileType);
    }

    // Each rule refuses with the number the windows test and the engine's
    // own code for that rule, so a refusal for another reason fails here.
    // Written past the recordset, a text in a numeric column is a refused
    // value to the file engine and a type mismatch (as the recordset says
    // itself) to the server.
    void rulesRefuse_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<Refusal>("file");
        QTest::addColumn<Refusal>("server");
        const Refusal unique{DbError::ValueRefused, SQLITE_CONSTRAINT_UNIQUE};
        const Refusal check{DbError::ValueRefused, SQLITE_CONSTRAINT_CHECK};
        const Refusal serverUnique{DbError::ValueRefused, ServerStateCode("23505")};
        const Refusal serverCheck{DbError::ValueRefused, ServerStateCode("23514")};
        // Admin is stored first, so ADMIN collides only if names are unique regardless of letter
        // case.
        QTest::newRow("user name in another letter case")
            << "INSERT INTO 管理用户 VALUES ('Admin', 'x', 'Guest')" << "INSERT INTO 管理用户 VALUES ('ADMIN', 'y', 'Guest')"
            << unique << serverUnique;
        QTest::newRow("empty user password") << "" << "INSERT INTO 管理用户 VALUES ('a', '', 'Guest')" << check
                                             << serverCheck;
        QTest::newRow("empty department") << "" << "INSERT INTO 部门管理 VALUES ('')" << check << serverCheck;
        QTest::newRow("missing job title") << "" << "INSERT INTO 员工职务 VALUES (NULL)"
                                           << Refusal{DbError::ValueRefused, SQLITE_CONSTRAINT_NOTNULL}
                                           << Refusal{DbError::ValueRefused, ServerStateCode("23502")};
        QTest::newRow("repeated employee code")
            << "INSERT INTO 员工档案 (员工编号,性别,婚姻状况,所在部门,职称) VALUES ('E1','男','已婚','A','B')"
            << "INSERT INTO 员工档案 (员工编号,性别,婚姻状况,所在部门,职称) VALUES ('E1','女','未婚','A','B')"
            << unique << serverUnique;
        QTest::newRow("employee without sex")
            << "" << "INSERT INTO 员工档案 (员工编号,性别,婚姻状况,所在部门,职称) VALUES ('E1','','已婚','A','B')"
            << check << serverCheck;
        QTest::newRow("pay without code") << "" << "INSERT INTO 员工工资 (员工编号, 底薪) VALUES ('', 1)" << check
                                          << serverCheck;
        // SQLite raises this code for tables declared STRICT; an ordinary column would store 'abc'
        // as text.
        QTest::newRow("text in a numeric column")
            << "" << "INSERT INTO 员工工资 (员工编号, 底薪) VALUES ('E1', 'abc')"
            << Refusal{DbError::ValueRefused, SQLITE_CONSTRAINT_DATATYPE}
            << Refusal{DbError::TypeMismatch, ServerStateCode("22P02")};
    }
    void rulesRefuse()
    {
        QFETCH(QString, setup);
        QFETCH(QString, insert);
        QFETCH(Refusal, file);
        QFETCH(Refusal, server);
        const Refusal expected = TestDatabase::onServer() ? server : file;
        TestDatabase db;
        // The setup row must itself be accepted: it runs outside the try, so a refusal there is
        // not mistaken for the expected one.
        if (!setup.isEmpty())
            db.execute(setup);
        try {
            db.execute(insert);
            QFAIL("the insert was stored");
        } catch (const DbError &error) {
            QCOMPARE(error.number(), expected.number);
            QCOMPARE(error.engineCode(), expected.engineCode);
        }
    }

    void columnPositionsByName_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("position");
        // Positions count from 0 in the order that columnsInTheirOrder lists: 员工档案 has 27 columns,
        // so 排班 is at 26.
        QTest::newRow("first column") << "员工档案" << "员工编号" << 0;
        QTest::newRow("notes") << "员工档案" << "其它备注" << 25;
        QTest::newRow("last column") << "员工档案" << "排班" << 26;
        QTest::newRow("same name in another table") << "员工评价" << "其它备注" << 10;
        QTest::newRow("no such column") << "员工档案" << "工资" << -1;
        // 员工 is only the beginning of real table names, so a match on part of a name would show
        // here.
        QTest::newRow("no such table") << "员工" << "员工编号" << -1;
    }
    void columnPositionsByName()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, position);
        // No TestDatabase is made in this test, so the lookup has to work without one.
        QCOMPARE(ColumnPosition(table, column), position);
    }

    void toolCreatesABook()
    {
        QTemporaryDir dir;
        // The folder DateBase does not exist in the fresh temporary directory, so the tool has to
        // make it as well as the file.
        const QString path = dir.filePath(QStringLiteral("DateBase/DateBase.mdb"));
        QProcess tool;
        tool.start(QStringLiteral(KELVANE_ADMIN), {QStringLiteral("create"), QStringLiteral("--database"), path});
        // The blanks around the password are to be dropped: s3cret alone is what the stored hash
        // is checked against below.
        tool.write("  s3cret \n");
        // Ends the tool's standard input, so it cannot wait for more and the test does not sit out
        // the thirty seconds.
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);

        TestDatabase db; // the same schema code, to compare against
        // Points the program's connection at the tool's file, so the queries through db read that
        // book and not the one TestDatabase made.
        ModMain::DBConn().open(path);
        const QList<QVariantList> users = db.rows(QStringLiteral("SELECT * FROM 管理用户"));
        QCOMPARE(users.size(), 1);
        QCOMPARE(users[0][0].toString(), QStringLiteral("Administrator"));
        QCOMPARE(users[0][2].toString(), QStringLiteral("Administrators"));
        // An Argon2id hash differs from run to run by its salt, so the password is verified with
        // CheckPassWord and not compared with a fixed text.
        QVERIFY(users[0][1].toString().startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(CheckPassWord(users[0][1].toString(), QStringLiteral("s3cret")));
        // In LIKE an underscore matches any character, so it is escaped with ~ to leave out just
        // the names that begin with sqlite_, SQLite's internal tables.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                          "'sqlite~_%' ESCAPE '~'"))
                     .toInt(),
                 9); // the eight the windows keep and the change log
        // sqlite_stat1 exists only after SQLite has gathered statistics with ANALYZE, so this has
        // to be part of creating the book.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")).toInt(), 1);
    }

    void toolRefuses_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QByteArray>("input");
        // The password is a valid one, so the existing file is the only ground for refusing.
        QTest::newRow("existing file") << true << QByteArray("s3cret\n");
        QTest::newRow("empty password") << false << QByteArray("\n");
        QTest::newRow("blanks-only password") << false << QByteArray("   \n");
        // Eleven characters, one more than the password box of the lock screen takes.
        QTest::newRow("longer than the sign-in box takes") << false << QByteArray("12345678901\n");
    }
    void toolRefuses()
    {
        QFETCH(bool, existing);
        QFETCH(QByteArray, input);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.mdb"));
        if (existing) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        QProcess tool;
        tool.start(QStringLiteral(KELVANE_ADMIN), {QStringLiteral("create"), QStringLiteral("--database"), path});
        tool.write(input);
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(30000));
        QVERIFY(tool.exitCode() != 0);
        QVERIFY(!tool.readAllStandardError().isEmpty());
        // A refusal must leave an existing file byte for byte as it was and, in the other rows,
        // must not leave a new one behind.
        if (existing) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("keep me"));
        } else {
            QVERIFY(!QFile::exists(path));
        }
    }
};

KELVANE_TEST(TestSchema)
#include "tst_Schema.moc"
