#include "screens/DisplayText.h"

#include <QLocale>
#include <charconv>
#include <cmath>

QString DisplayText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return QLocale::c().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString();
}

QString DisplayText(const CellValue &value)
{
    switch (value.type) {
    case CellValue::Type::Number: {
        QByteArray text;
        AppendDisplayNumber(text, value.number);
        return QString::fromLatin1(text);
    }
    case CellValue::Type::Text:
        return QString::fromUtf8(value.text, value.size);
    case CellValue::Type::Null:
        break;
    }
    return QString();
}

void AppendDisplayNumber(QByteArray &out, double number)
{
    // Below 2^53 the shortest round-trip digits are the locale's 'g'
    // shortest text but for the sign of zero; beyond, the locale spells
    // whole numbers out differently.
    if (number == 0) {
        out += '0';
        return;
    }
    if (std::fabs(number) < 9007199254740992.0) {
        char digits[32];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
        out.append(digits, end.ptr - digits);
        return;
    }
    out += QLocale::c().toString(number, 'g', QLocale::FloatingPointShortest).toLatin1();
}
