/*
 * Opens fixture books with JetBook and compares what it reads with values written out here.
 * ReadAll turns a table into rows of text in the order of its columns, and Position turns a column
 * name into an index into such a row. Damage is checked at three depths: a bad field is a fault of
 * its row, a bad page goes into pageProblems(), and a file that cannot be opened as a book throws
 * ImportFailure from the constructor.
 */
#include "TestRegistry.h"

#include "ImportFailure.h"
#include "JetBook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString Fixture(const QString &name)
{
    return QDir(QStringLiteral(IMPORT_FIXTURES)).filePath(name);
}

// Every row of a table, each value as text: "null" for NULL, dates as
// yyyy-MM-dd HH:mm:ss, numbers in their shortest form.
QList<QStringList> ReadAll(JetBook &book, const QString &table, QStringList *faults = nullptr)
{
    // The name must be that of a table in the book, since found is dereferenced right after the
    // loop.
    const JetBook::Table *found = nullptr;
    for (const JetBook::Table &each : book.tables())
        if (each.name == table)
            found = &each;
    std::vector<int> columns;
    // Asks for all columns in the order of the definition, so that index c in a row is also index
    // c in columns, the one Position returns.
    for (int c = 0; c < int(found->columns.size()); ++c)
        columns.push_back(c);
    const std::unique_ptr<JetBook::Rows> rows = book.rows(table, columns);
    QList<QStringList> all;
    std::vector<JetBook::Value> values;
    QString fault;
    // A row with a fault is still added to the result, so rows and faults are counted apart. As
    // fault is declared outside the loop, next() has to leave it empty for a good row, or an old
    // fault would be listed again.
    while (rows->next(values, fault)) {
        if (!fault.isEmpty() && faults)
            *faults << fault;
        QStringList texts;
        for (const JetBook::Value &value : values) {
            switch (value.kind) {
            case JetBook::Value::Kind::Null:
                texts << QStringLiteral("null");
                break;
            case JetBook::Value::Kind::Text:
                texts << value.text;
                break;
            case JetBook::Value::Kind::Number:
                texts << QString::number(value.number, 'g', QLocale::FloatingPointShortest);
                break;
            case JetBook::Value::Kind::Moment:
                texts << value.moment.date.toString(QStringLiteral("yyyy-MM-dd")) + u' '
                             + value.moment.time.toString(QStringLiteral("HH:mm:ss"));
                break;
            }
        }
        all << texts;
    }
    return all;
}

// Gives -1 for an unknown table or column. The result goes to at(), so both names must exist.
int Position(const JetBook &book, const QString &table, const QString &column)
{
    for (const JetBook::Table &each : book.tables())
        if (each.name == table)
            for (int c = 0; c < int(each.columns.size()); ++c)
                if (each.columns[std::size_t(c)].name == column)
                    return c;
    return -1;
}

} // namespace

// The Jet reader over libmdb, on books made by tests/import/jet/make_fixtures.py.
class TestJetBook : public QObject {
    Q_OBJECT
private slots:
    void listsTheTablesAndTheirKinds()
    {
        JetBook book(Fixture(QStringLiteral("book.mdb")));
        QStringList names;
        for (const JetBook::Table &table : book.tables())
            names << table.name;
        // The order matters too: the indexes below are places in this list, 7 for 员工工资 and 3 for
        // 员工档案. A failed QCOMPARE leaves the test, so they are not reached when the list differs.
        QCOMPARE(names, (QStringList{"管理用户", "部门管理", "员工职务", "员工档案", "考勤信息", "员工评价", "请假信息",
                                     "员工工资", "备忘录"}));
        const JetBook::Table &pay = book.tables()[7];
        QCOMPARE(pay.columns[3].name, QStringLiteral("底薪"));
        QCOMPARE(pay.columns[3].type, int(JetBook::Money));
        QCOMPARE(pay.columns[12].type, int(JetBook::DateTime));
        QCOMPARE(book.tables()[3].columns[24].type, int(JetBook::Memo));
        QCOMPARE(book.tables()[3].columns[0].size, 20); // Text 10: two bytes a character
    }

    void readsWhatTheLibraryGetsWrong_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::newRow("a date before 1899-12-30") << "员工档案" << 2 << "出生日期" << "1899-12-29 00:00:00";
        QTest::newRow("a date long before") << "员工档案" << 2 << "参加工作时间" << "1880-01-01 00:00:00";
        QTest::newRow("a date-time before 1899-12-30") << "考勤信息" << 2 << "起始时间" << "1899-12-29 06:00:00";
        QTest::newRow("a character outside the basic plane") << "员工档案" << 3 << "员工姓名" << "𠮷野家";
        QTest::newRow("compressed text switching to a Chinese character and back")
            << "员工档案" << 3 << "电子邮箱" << "张san@example.com";
        // 一 is U+4E00, stored low byte first as 00 4E, so a conversion that stops at a zero byte
        // would lose it.
        QTest::newRow("一 whose low byte is 0") << "员工档案" << 3 << "籍贯" << "一丁";
        QTest::newRow("quotes, a comma and a line break") << "员工档案" << 3 << "家庭地址" << "上海市“一”号 A,B\r\n二楼";
        QTest::newRow("the empty text") << "员工档案" << 1 << "籍贯" << "";
        QTest::newRow("NULL") << "员工档案" << 1 << "学历" << "null";
        QTest::newRow("an empty memo") << "员工档案" << 2 << "其它备注" << "";
        QTest::newRow("a memo kept in the row") << "员工档案" << 0 << "其它备注" << "短备注";
        // 7 characters 200 times make 1400, or 2800 bytes at two bytes each. The chain below takes
        // 12 times 800, which is 9600 characters or 19200 bytes, too much for one 4096-byte page.
        QTest::newRow("a memo on a page of its own") << "员工档案" << 0 << "工作经验"
                                                    << QStringLiteral("工作认真负责，").repeated(200);
        QTest::newRow("a memo on a chain of pages") << "员工档案" << 2 << "工作经验"
                                                   << QStringLiteral("该员工在本年度表现突出。").repeated(800);
        QTest::newRow("a memo of 一 only") << "员工评价" << 1 << "其它备注" << QStringLiteral("一").repeated(600);
        QTest::newRow("Currency") << "员工工资" << 0 << "医疗保险" << "100.1234";
        // A Single widened to double as it stands would print as 0.10000000149011612, so the
        // reader has to find the shortest digits that give the same Single.
        QTest::newRow("Single in its shortest form") << "考勤信息" << 2 << "延时加班小时" << "0.1";
        // The sign is the point: -3 is FFFD in 16 bits, which reads as 65533 when taken as
        // unsigned.
        QTest::newRow("Integer") << "考勤信息" << 2 << "迟到早退次数" << "-3";
        QTest::newRow("Byte") << "考勤信息" << 0 << "应出勤天数" << "22";
        QTest::newRow("Double") << "考勤信息" << 2 << "休息日加班小时" << "1e-05";
    }
    void readsWhatTheLibraryGetsWrong()
    {
        QFETCH(QString, table);
        QFETCH(int, row);
        QFETCH(QString, column);
        QFETCH(QString, value);
        JetBook book(Fixture(QStringLiteral("book.mdb")));
        const QList<QStringList> rows = ReadAll(book, table);
        QCOMPARE(rows.at(row).at(Position(book, table, column)), value);
    }

    void readsEveryRowWhenTheDefinitionRecordsNone()
    {
        JetBook book(Fixture(QStringLiteral("book.mdb")));
        // Makes sure the fixture has the case: with a stored count of 0, a reader that went by the
        // count would return nothing instead of 3 rows.
        QCOMPARE(book.tables()[1].storedRows, 0);
        QCOMPARE(ReadAll(book, QStringLiteral("部门管理")).size(), 3);
    }

    void deletedRowsAreLeftOutAndAMovedRowIsReadAtItsPlace()
    {
        JetBook book(Fixture(QStringLiteral("book.mdb")));
        QStringList codes;
        QString surname;
        for (const QStringList &row : ReadAll(book, QStringLiteral("员工档案"))) {
            codes << row[0];
            if (row[0] == u"E002")
                surname = row[1];
        }
        // Comparing the whole list catches a deleted row that comes back, and a moved row that is
        // missing, doubled or put at the end.
        QCOMPARE(codes, (QStringList{"E001", "E002", "E003", "E004"}));
        QCOMPARE(surname, QStringLiteral("李四"));
    }

    void damagedFieldsAreFaultsOfTheirRows()
    {
        JetBook book(Fixture(QStringLiteral("bad-rows.mdb")));
        QStringList faults;
        // All 9 rows come back although two of them have a damaged field, and the faults arrive in
        // reading order.
        QCOMPARE(ReadAll(book, QStringLiteral("员工档案"), &faults).size(), 9);
        QCOMPARE(faults, (QStringList{QStringLiteral("“出生日期”不是日期（已损坏）"),
                                      QStringLiteral("“员工姓名”的文字读不出（字节已损坏）")}));
    }

    void pagesThatCannotBeReadAreReported_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a page overwritten") << "corrupted.mdb" << "员工档案" << "不是它的数据页（已损坏）";
        QTest::newRow("the last page cut off") << "truncated.mdb" << "员工工资" << "不在文件中（文件不完整）";
    }
    void pagesThatCannotBeReadAreReported()
    {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(QString, problem);
        JetBook book(Fixture(file));
        const std::unique_ptr<JetBook::Rows> rows = book.rows(table, {0});
        std::vector<JetBook::Value> values;
        QString fault;
        int read = 0;
        while (rows->next(values, fault))
            ++read;
        QCOMPARE(read, 0);
        QCOMPARE(rows->pageProblems().size(), 1);
        QVERIFY2(rows->pageProblems().first().contains(problem), qPrintable(rows->pageProblems().first()));
    }

    void refusesABookCutShort()
    {
        try {
            // Here the constructor itself throws, unlike with truncated.mdb above, which opens and
            // loses one data page.
            JetBook book(Fixture(QStringLiteral("cut-short.mdb")));
            QFAIL("a truncated book was read");
        } catch (const ImportFailure &failure) {
            QVERIFY2(failure.text().contains(QStringLiteral("（文件不完整）")), qPrintable(failure.text()));
        }
    }

    void refusesWhatIsNoJetBook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("not.mdb"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
        // Closing writes the buffered bytes out, so that JetBook meets 8192 bytes of x and not an
        // empty file.
        file.close();
        // The braces matter: the macro puts its argument down as a statement, and JetBook(path);
        // would declare a variable named path instead of opening the file.
        QVERIFY_THROWS_EXCEPTION(ImportFailure, JetBook{path});
        QVERIFY_THROWS_EXCEPTION(ImportFailure, JetBook{dir.filePath(QStringLiteral("missing.mdb"))});
    }
};

KELVANE_TEST(TestJetBook)
#include "tst_JetBook.moc"
