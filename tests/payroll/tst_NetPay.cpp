/*
 * Checks how net pay gets from the typed texts of eight pay items to the text shown. LeadingNumber
 * turns an item into a double, NumberText turns a double into text or into Overflow, and
 * ComputeNetPay is tested over the whole way, so its rows repeat the odd inputs of the other two.
 * Qt Test runs a slot once for each row of the slot of the same name ending in _data.
 */
#include "TestRegistry.h"

#include "payroll/NetPay.h"
#include "platform/NumberGrammar.h"

#include <QLocale>
#include <QTest>
#include <cmath>
#include <limits>

class TestNetPay : public QObject {
    Q_OBJECT
private slots:
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << QStringLiteral("3000") << 3000.0;
        QTest::newRow("fraction") << QStringLiteral("1234.50") << 1234.5;
        // Blanks, tabs and line feeds are skipped inside the number too, so "1 500" is 1500 and
        // not 1.
        QTest::newRow("blank inside") << QStringLiteral("1 500") << 1500.0;
        QTest::newRow("tab and line feed inside") << QStringLiteral("\t1\n5 0 0") << 1500.0;
        QTest::newRow("letters after") << QStringLiteral("12abc") << 12.0;
        // A comma ends the number: "1,500" keeps the 1, and "0,5" keeps the 0.
        QTest::newRow("thousands separator") << QStringLiteral("1,500") << 1.0;
        QTest::newRow("comma as decimal mark") << QStringLiteral("0,5") << 0.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("blanks only") << QStringLiteral("   ") << 0.0;
        QTest::newRow("letters first") << QStringLiteral("abc12") << 0.0;
        QTest::newRow("minus") << QStringLiteral("-240") << -240.0;
        QTest::newRow("plus") << QStringLiteral("+60") << 60.0;
        QTest::newRow("blank after the sign") << QStringLiteral("- 5") << -5.0;
        QTest::newRow("exponent E") << QStringLiteral("1.5E3") << 1500.0;
        QTest::newRow("exponent e with minus") << QStringLiteral("25e-1") << 2.5;
        // D and d mark an exponent as E and e do. A mark with no digits after it is ignored, so
        // "12E" stays 12.
        QTest::newRow("exponent D") << QStringLiteral("2D2") << 200.0;
        QTest::newRow("exponent d with plus") << QStringLiteral("3d+1") << 30.0;
        QTest::newRow("exponent without digits") << QStringLiteral("12E") << 12.0;
        QTest::newRow("base prefix reads as no number") << QStringLiteral("&H10") << 0.0;
        QTest::newRow("fifteen digits") << QStringLiteral("123456789012345") << 123456789012345.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text), value);
    }

    void beyondTheRangeOfADouble_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // The largest double is about 1.8E308, so 1E400 becomes infinity, neither an error nor a
        // capped value. NumberText later shows that infinity as Overflow. 1E-400 is too small for
        // a double and becomes 0.
        QTest::newRow("huge") << QStringLiteral("1E400") << std::numeric_limits<double>::infinity();
        QTest::newRow("huge negative") << QStringLiteral("-1D400") << -std::numeric_limits<double>::infinity();
        QTest::newRow("tiny") << QStringLiteral("1E-400") << 0.0;
    }
    void beyondTheRangeOfADouble()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text), value);
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 5200.0 << QStringLiteral("5200");
        QTest::newRow("trailing zero dropped") << 1234.50 << QStringLiteral("1234.5");
        // The sum is 0.30000000000000004 as a double; rounding to fifteen significant digits gives
        // 0.3.
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << QStringLiteral("0.3");
        QTest::newRow("negative") << -700.25 << QStringLiteral("-700.25");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
        QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
        QTest::newRow("no separators") << 1234567.0 << QStringLiteral("1234567");
        QTest::newRow("fifteen digits") << 123456789012345.0 << QStringLiteral("123456789012345");
        // Seven digits before the point leave room for eight after it, so .891234567 rounds to
        // .89123457.
        QTest::newRow("rounded to fifteen digits") << 1234567.891234567 << QStringLiteral("1234567.89123457");
        QTest::newRow("from 10^15 in exponent form") << 1e20 << QStringLiteral("1E+20");
        QTest::newRow("tiny fraction in exponent form") << 0.00001 << QStringLiteral("1E-05");
        QTest::newRow("overflow") << std::numeric_limits<double>::infinity() << Overflow;
        QTest::newRow("negative overflow") << -std::numeric_limits<double>::infinity() << Overflow;
        QTest::newRow("no number") << std::nan("") << Overflow;
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText(value), text);
    }

    // The shown net pay is stored back through the grammar that reads "."
    // only: a locale with a decimal comma must not change the text.
    void periodWhateverTheLocale()
    {
        // A default-constructed QLocale takes the current default, kept here to be put back.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = NumberText(1234.5);
        // Put back before the comparisons: a failing QCOMPARE returns from the slot at once and
        // would leave the German locale to later tests.
        QLocale::setDefault(before);
        QCOMPARE(text, QStringLiteral("1234.5"));
        QCOMPARE(ParseWholeNumber(text), std::optional<double>(1234.5));
    }

    void computeNetPay_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("net");
        // The first six items are added and the last two deducted: 3000 + 500 + 200 + 800 + 1000 +
        // 0 - 240 - 60 = 5200.
        QTest::newRow("net 5200") << QStringList{"3000", "500", "200", "800", "1000", "0", "240", "60"}
                                  << QStringLiteral("5200");
        QTest::newRow("deductions larger than additions")
            << QStringList{"100", "0", "0", "0", "0", "0", "240", "60"} << QStringLiteral("-200");
        QTest::newRow("0.1 and 0.2") << QStringList{"0.1", "0.2", "0", "0", "0", "0", "0", "0"}
                                     << QStringLiteral("0.3");
        QTest::newRow("empty item as 0") << QStringList{"3000", "", "200", "800", "1000", "0", "240", "60"}
                                         << QStringLiteral("4700");
        QTest::newRow("all empty") << QStringList(8, QString()) << QStringLiteral("0");
        QTest::newRow("12abc as 12") << QStringList{"12abc", "0", "0", "0", "0", "0", "0", "0"}
                                     << QStringLiteral("12");
        QTest::newRow("1 500 and 1,500") << QStringList{"1 500", "1,500", "0", "0", "0", "0", "0", "0"}
                                         << QStringLiteral("1501");
        // Order matters: 1E16 + 1 rounds back to 1E16, twice, and less 1E16 leaves 0. Adding the
        // two ones first would give 2.
        QTest::newRow("left to right") << QStringList{"1E16", "1", "1", "0", "0", "0", "1E16", "0"}
                                       << QStringLiteral("0");
        QTest::newRow("item beyond a double") << QStringList{"1E400", "0", "0", "0", "0", "0", "0", "0"}
                                              << Overflow;
        QTest::newRow("sum that overflows")
            << QStringList{"1.7E308", "1.7E308", "0", "0", "0", "0", "0", "0"} << Overflow;
        // Infinity less infinity is NaN, not 0, and has to show as Overflow too.
        QTest::newRow("infinity less infinity")
            << QStringList{"1E400", "0", "0", "0", "0", "0", "1E400", "0"} << Overflow;
    }
    void computeNetPay()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, net);
        PayItemTexts texts;
        // Each row must list eight items, empty ones included, as the loop reads items[0] to
        // items[7] without checking the size.
        for (int i = 0; i < 8; ++i)
            texts[i] = items[i];
        QCOMPARE(ComputeNetPay(texts), net);
    }
};

// The moc file comes after the class because its code needs the full definition; Q_OBJECT in a
// .cpp file does not link without it.
KELVANE_TEST(TestNetPay)
#include "tst_NetPay.moc"
