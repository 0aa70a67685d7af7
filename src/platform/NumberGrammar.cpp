/*
 * Turns the number at the front of a text into a double in two stages. A scanner first copies the
 * characters that count into a plain buffer, leaving blanks out, and then the buffer is converted
 * in one go. The scan looks one character ahead, so an exponent letter with no digits behind it is
 * undone by going back to a saved position.
 */
#include "platform/NumberGrammar.h"

#include <QByteArray>
#include <charconv>
#include <cmath>

namespace {

bool IsSkipped(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// ASCII digits alone, so narrowing a matched character to char loses nothing.
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Walks the text past skipped blanks, collecting the characters that take
// part in the number; end() is the position after the last one taken.
class Scanner {
public:
    explicit Scanner(const QString &text) : text_(text) {}

    QChar peek()
    {
        while (pos_ < text_.size() && IsSkipped(text_[pos_]))
            ++pos_;
        return pos_ < text_.size() ? text_[pos_] : QChar();
    }
    // Call peek() first: it moves past blanks, while this steps over whatever stands at the
    // position. The character kept may differ from the text's, as when "D" goes in as "e".
    void take(char c)
    {
        clean_.append(c);
        ++pos_;
        end_ = pos_;
    }
    qsizetype position() const { return pos_; }
    // end_ is left as it is, so a caller that needs the earlier end must save it beforehand.
    void rewind(qsizetype pos, qsizetype cleanSize)
    {
        pos_ = pos;
        clean_.truncate(cleanSize);
    }
    qsizetype end() const { return end_; }
    const QByteArray &clean() const { return clean_; }

private:
    const QString &text_;
    qsizetype pos_ = 0;
    qsizetype end_ = 0;
    QByteArray clean_;
};

// Locale-independent: the decimal mark is the period whatever the locale.
double ToDouble(const QByteArray &clean)
{
    const char *begin = clean.constData();
    const char *end = begin + clean.size();
    const bool negative = *begin == '-';
    // from_chars accepts no leading plus, so the sign is cut off here and applied to the result.
    if (*begin == '+' || *begin == '-')
        ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec == std::errc::result_out_of_range)
        value = clean.contains("e-") ? 0.0 : HUGE_VAL; // underflow or overflow
    return negative ? -value : value;
}

int TakeDigits(Scanner &s)
{
    int count = 0;
    while (IsDigit(s.peek())) {
        s.take(char(s.peek().unicode()));
        ++count;
    }
    return count;
}

} // namespace

std::optional<ScannedNumber> ScanLeadingNumber(const QString &text)
{
    Scanner s(text);
    if (s.peek() == u'+' || s.peek() == u'-')
        s.take(char(s.peek().unicode()));
    int digits = TakeDigits(s);
    if (s.peek() == u'.') {
        s.take('.');
        digits += TakeDigits(s);
    }
    if (digits == 0)
        return std::nullopt;

    const QChar e = s.peek().toUpper();
    if (e == u'E' || e == u'D') {
        const qsizetype pos = s.position();
        const qsizetype size = s.clean().size();
        const qsizetype endBefore = s.end();
        s.take('e');
        if (s.peek() == u'+' || s.peek() == u'-')
            s.take(char(s.peek().unicode()));
        if (TakeDigits(s) == 0) {
            // "12E" is the number 12 followed by text.
            s.rewind(pos, size);
            return ScannedNumber{ToDouble(s.clean()), endBefore};
        }
    }
    return ScannedNumber{ToDouble(s.clean()), s.end()};
}

std::optional<double> ParseWholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    const auto scanned = ScanLeadingNumber(trimmed);
    // "12 kg" consumes 2 of its 5 characters and is refused; so is "1e400", which scans as
    // infinity.
    if (!scanned || scanned->consumed != trimmed.size() || !std::isfinite(scanned->value))
        return std::nullopt;
    return scanned->value;
}
