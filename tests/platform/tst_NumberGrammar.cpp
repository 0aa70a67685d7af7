/*
 * Feeds texts to ScanLeadingNumber and checks whether a number is found at the start, its value,
 * and how many characters were used. A text without a leading number must give an empty optional,
 * so value and consumed are compared only when one is expected.
 */
#include "TestRegistry.h"

#include "platform/NumberGrammar.h"

#include <QTest>

class TestNumberGrammar : public QObject {
    Q_OBJECT
private slots:
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("consumed");
        QTest::newRow("whole text") << QStringLiteral("1234.5") << true << 1234.5 << 6;
        // Blanks between digits are skipped but still counted as consumed: four digits and one
        // blank make 5.
        QTest::newRow("blanks inside") << QStringLiteral("1 500") << true << 1500.0 << 5;
        QTest::newRow("letters after") << QStringLiteral("12abc") << true << 12.0 << 2;
        QTest::newRow("thousands separator") << QStringLiteral("1,500") << true << 1.0 << 1;
        // The E is left unread when no digits follow, so 2 characters count, not 3. With digits,
        // as in "2d2" below, the exponent applies: 2 times 10 squared is 200.
        QTest::newRow("exponent without digits") << QStringLiteral("12E") << true << 12.0 << 2;
        QTest::newRow("lower-case d exponent") << QStringLiteral("2d2") << true << 200.0 << 3;
        QTest::newRow("leading period") << QStringLiteral(".5") << true << 0.5 << 2;
        QTest::newRow("plus sign") << QStringLiteral("+7") << true << 7.0 << 2;
        QTest::newRow("sign alone") << QStringLiteral("-") << false << 0.0 << 0;
        QTest::newRow("period alone") << QStringLiteral(".") << false << 0.0 << 0;
        QTest::newRow("empty") << QString() << false << 0.0 << 0;
        QTest::newRow("tiny underflows to zero") << QStringLiteral("1e-999") << true << 0.0 << 6;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(double, value);
        QFETCH(int, consumed);
        const auto scanned = ScanLeadingNumber(text);
        QCOMPARE(scanned.has_value(), found);
        if (found) {
            QCOMPARE(scanned->value, value);
            QCOMPARE(int(scanned->consumed), consumed);
        }
    }
};

KELVANE_TEST(TestNumberGrammar)
#include "tst_NumberGrammar.moc"
