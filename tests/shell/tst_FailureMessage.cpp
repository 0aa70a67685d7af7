/*
 * Checks the exact message that FailureText builds from a DbError, one table row per failure. The
 * data slot supplies the error number, the engine's code, its text and the expected description,
 * and the test slot joins these into the full message and compares it. An empty description means
 * the engine's text stands alone between the heading and the number.
 */
#include "TestRegistry.h"

#include "platform/DbError.h"
#include "shell/FailureMessage.h"

#include <QTest>

// How an engine failure reads to the operator: a Chinese description of the
// common causes, then the engine's own text and number.
class TestFailureMessage : public QObject {
    Q_OBJECT
private slots:
    void text_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("engineCode");
        QTest::addColumn<QString>("engineText");
        QTest::addColumn<QString>("description");
        QTest::newRow("busy") << 5 << 5 << "database is locked" << "数据库正被其他用户使用，请稍后再试。";
        // With engine code 0 the description still appears, so the choice has to rest on the error
        // number.
        QTest::newRow("busy, told by the number alone") << 5 << 0 << "database is locked"
                                                        << "数据库正被其他用户使用，请稍后再试。";
        QTest::newRow("locked table") << 6 << 6 << "database table is locked" << "数据库正被其他用户使用，请稍后再试。";
        // Shares its text with the row for 8, and 1544 is 6 * 256 + 8, so the folder case must be
        // told apart before any reduction to the low byte.
        QTest::newRow("read-only folder")
            << 1544 << 1544 << "attempt to write a readonly database"
            << "数据库所在的文件夹不可写：数据库要在这个文件夹里写它的日志文件，请让该文件夹可写。";
        QTest::newRow("read-only file") << 8 << 8 << "attempt to write a readonly database"
                                        << "数据库文件是只读的，无法写入。";
        QTest::newRow("disk full") << 13 << 13 << "database or disk is full" << "磁盘已满，数据无法写入。";
        QTest::newRow("damaged") << 11 << 11 << "database disk image is malformed" << "数据库文件已损坏。";
        // 267 is 256 + 11, so it reads like plain 11.
        QTest::newRow("damaged, an extended code") << 267 << 267 << "database disk image is malformed"
                                                   << "数据库文件已损坏。";
        QTest::newRow("not a database") << 26 << 26 << "file is not a database" << "该文件不是数据库文件。";
        QTest::newRow("cannot open") << 14 << 14 << "unable to open database file" << "无法打开数据库文件。";
        QTest::newRow("uncommon: the engine's text alone") << 1 << 1 << "no such table: x" << "";
        QTest::newRow("the layer's own number") << DbError::RowChanged << 0 << "该记录已被其他用户修改或删除" << "";
        QTest::newRow("a refused value keeps its text") << DbError::ValueRefused << 2067
                                                        << "UNIQUE constraint failed: 部门管理.部门名称" << "";
    }
    void text()
    {
        QFETCH(int, number);
        QFETCH(int, engineCode);
        QFETCH(QString, engineText);
        QFETCH(QString, description);
        // The last line shows the error number, not the engine code: the 2067 row must end in
        // DbError::ValueRefused.
        QCOMPARE(FailureText(DbError(number, engineText, engineCode)),
                 QStringLiteral("错误描述：") + description + engineText + QStringLiteral("\r\n错误代码：")
                     + QString::number(number));
    }
};

KELVANE_TEST(TestFailureMessage)
#include "tst_FailureMessage.moc"
