/*
 * Hands bytes and day numbers straight to DecodeJetText and DecodeJetMoment, without a book. Both
 * answer with an optional that is empty for damaged input, and the expected columns carry that
 * case as text: a null text beside bytes that are not empty, or an empty moment.
 */
#include "TestRegistry.h"

#include "JetValues.h"

#include <QTest>

// A Jet field's bytes decoded by the importer itself, where the library's
// own conversions lose characters and dates.
class TestJetValues : public QObject {
    Q_OBJECT
private slots:
    void texts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UCS-2") << QByteArray("A\0B\0", 4) << QStringLiteral("AB");
        // The literal is split because a, b and c are hex digits and would be read into \xFE.
        QTest::newRow("compressed latin") << QByteArray("\xFF\xFE" "abc") << QStringLiteral("abc");
        // FF FE marks compressed text, in which a zero byte switches the width: a is one byte, 00
        // starts two-byte characters, 8B 73 is U+738B 王, and 00 switches back for b. The length is
        // given because the zeros would end the string.
        QTest::newRow("compressed, switching to two bytes and back")
            << QByteArray("\xFF\xFE" "a\0\x8B\x73\0b", 8) << QStringLiteral("a王b");
        QTest::newRow("一 whose low byte is 0, in UCS-2") << QByteArray("\x00\x4E\x01\x4E", 4) << QStringLiteral("一丁");
        QTest::newRow("a character outside the basic plane") << QByteArray("\x42\xD8\xB7\xDF", 4) << QStringLiteral("𠮷");
        QTest::newRow("the empty text") << QByteArray() << QString();
        QTest::newRow("an odd number of bytes") << QByteArray("A", 1) << QString();
        QTest::newRow("a lone surrogate") << QByteArray("\x42\xD8", 2) << QString();
        QTest::newRow("compressed, cut inside a two-byte character") << QByteArray("\xFF\xFE\0\x8B", 4) << QString();
    }
    void texts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const std::optional<QString> decoded = DecodeJetText(bytes);
        const bool damaged = text.isNull() && !bytes.isEmpty();
        QCOMPARE(decoded.has_value(), !damaged);
        if (decoded)
            QCOMPARE(*decoded, text);
    }

    void moments_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<QString>("moment"); // empty: no date
        QTest::newRow("day 0") << 0.0 << "1899-12-30 00:00:00";
        QTest::newRow("the day before day 0") << -1.0 << "1899-12-29 00:00:00";
        // The whole part gives the day and the fraction, without its sign, the time: day -1 and 6
        // hours. Rounding down to -2 would give 18:00 a day earlier.
        QTest::newRow("before day 0, the time still counts forward") << -1.25 << "1899-12-29 06:00:00";
        QTest::newRow("long before") << -7303.0 << "1880-01-01 00:00:00";
        QTest::newRow("a time of day") << 46090.7399305556 << "2026-03-09 17:45:30";
        // 0.9999999999 of 86400 seconds rounds to 86400, which must carry into day 3.
        QTest::newRow("a fraction that rounds up to the next day") << 2.9999999999 << "1900-01-02 00:00:00";
        QTest::newRow("the last day Jet keeps") << 2958465.0 << "9999-12-31 00:00:00";
        QTest::newRow("past the last day") << 2958466.0 << "";
        QTest::newRow("before the first") << -657435.0 << "";
        // NaN is neither below nor above a limit, so a plain range test would let it pass.
        QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << "";
    }
    void moments()
    {
        QFETCH(double, days);
        QFETCH(QString, moment);
        const std::optional<JetMoment> decoded = DecodeJetMoment(days);
        QCOMPARE(decoded.has_value(), !moment.isEmpty());
        if (decoded)
            QCOMPARE(decoded->date.toString(QStringLiteral("yyyy-MM-dd")) + u' '
                         + decoded->time.toString(QStringLiteral("HH:mm:ss")),
                     moment);
    }
};

KELVANE_TEST(TestJetValues)
#include "tst_JetValues.moc"
