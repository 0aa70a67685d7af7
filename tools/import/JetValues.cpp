/*
 * Turns the raw bytes of a text field, or the number of a date field, into Qt values, and gives
 * nothing for input that does not decode whole. DecodeJetText picks one of two layouts by the
 * first two bytes, and both end in Checked, which refuses broken surrogate pairs. DecodeJetMoment
 * stands apart and splits its number into a day and seconds.
 */
#include "JetValues.h"

#include <cmath>

namespace {

// The UTF-16 units must make whole characters: a lone surrogate is damage.
bool WholeUtf16(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (unit.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

std::optional<QString> Checked(QString text)
{
    if (!WholeUtf16(text))
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> DecodeJetText(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        QString text;
        text.reserve(size);
        bool compressed = true;
        qsizetype i = 2;
        while (i < size) {
            // FF FE 41 00 2D 4E gives "A" and U+4E2D: 41 is one character, 00 switches, and 2D 4E
            // is a pair with the low byte first.
            if (data[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                text.append(QChar(data[i]));
                ++i;
            } else {
                if (i + 1 >= size)
                    return std::nullopt;
                text.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
                i += 2;
            }
        }
        return Checked(text);
    }
    if (size % 2)
        return std::nullopt;
    QString text(size / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < size / 2; ++i)
        text[i] = QChar(char16_t(data[2 * i] | (data[2 * i + 1] << 8)));
    return Checked(text);
}

std::optional<JetMoment> DecodeJetMoment(double days)
{
    // 100-01-01 and 9999-12-31 23:59:59, the ends of what Jet keeps.
    if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0)
        return std::nullopt;
    const double whole = std::trunc(days);
    // -1.25 splits into day -1 and 0.25, so 1899-12-29 06:00; fabs keeps the time counting
    // forward.
    qint64 seconds = std::llround(std::fabs(days - whole) * 86400.0);
    qint64 day = qint64(whole);
    // Rounding can fill the day: 1.999999 gives 86400 seconds, which addSecs would wrap to
    // midnight of the same day, so it becomes day 2 at 00:00.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    return JetMoment{QDate(1899, 12, 30).addDays(day), QTime(0, 0).addSecs(int(seconds))};
}
