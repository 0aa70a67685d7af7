/*
 * Feeds small byte sequences to CsvFile through a temporary file and checks what next() returns.
 * Valid input must give the expected fields together with the line on which each record starts.
 * Malformed quoting or encoding must end in an ImportFailure.
 */
#include "CsvFiles.h"
#include "TestRegistry.h"

#include "CsvFile.h"
#include "ImportFailure.h"

#include <QTemporaryDir>
#include <QTest>

// The CSV the program's export writes, read back record by record.
class TestCsvFile : public QObject {
    Q_OBJECT
private slots:
    void records_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QStringList>>("records");
        QTest::addColumn<QList<qint64>>("lines");
        const QList<QStringList> two{{"编号", "姓名"}, {"E1", "王"}};
        QTest::newRow("with a byte-order mark, CR LF") << QByteArray("\xEF\xBB\xBF编号,姓名\r\nE1,王\r\n") << two
                                                      << QList<qint64>{1, 2};
        QTest::newRow("without, LF") << QByteArray("编号,姓名\nE1,王\n") << two << QList<qint64>{1, 2};
        QTest::newRow("no line end after the last") << QByteArray("编号,姓名\nE1,王") << two << QList<qint64>{1, 2};
        QTest::newRow("blank lines are no records") << QByteArray("编号,姓名\r\n\r\nE1,王\r\n\r\n") << two
                                                    << QList<qint64>{1, 3};
        QTest::newRow("quoted: comma, doubled quote, line breaks")
            << QByteArray("a,b\r\n\"x,y\",\"say \"\"hi\"\"\r\nnext\"\r\n,\r\n")
            << QList<QStringList>{{"a", "b"}, {"x,y", "say \"hi\"\r\nnext"}, {"", ""}} << QList<qint64>{1, 2, 4};
        QTest::newRow("an empty quoted field") << QByteArray("a,b\n\"\",z\n")
                                               << QList<QStringList>{{"a", "b"}, {"", "z"}} << QList<qint64>{1, 2};
    }
    void records()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QStringList>, records);
        QFETCH(QList<qint64>, lines);
        // Declared before the file object, so it is destroyed after it and the folder outlasts the
        // reader.
        QTemporaryDir dir;
        CsvFile file(WriteCsv(dir, bytes));
        QList<QStringList> read;
        QList<qint64> starts;
        QStringList fields;
        qint64 line = 0;
        while (file.next(fields, line)) {
            read << fields;
            starts << line;
        }
        QCOMPARE(read, records);
        QCOMPARE(starts, lines);
    }

    void refusesWhatIsNoSuchFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a quote not closed") << QByteArray("a,b\n\"x,y\n");
        QTest::newRow("text after a closing quote") << QByteArray("a,b\n\"x\"y,z\n");
        // 0xB1 is a UTF-8 continuation byte and cannot begin a character.
        QTest::newRow("not UTF-8") << QByteArray("a,b\n\xB1\xE0\xBA\xC5,z\n");
    }
    void refusesWhatIsNoSuchFile()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        CsvFile file(WriteCsv(dir, bytes));
        QStringList fields;
        qint64 line = 0;
        // Reads to the end, because the first line is well formed in all three cases and the
        // failure may come on a later call.
        QVERIFY_THROWS_EXCEPTION(ImportFailure, while (file.next(fields, line)) {});
    }
};

KELVANE_TEST(TestCsvFile)
#include "tst_CsvFile.moc"
