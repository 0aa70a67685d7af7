#include "payroll/NetPay.h"

#include "platform/NumberGrammar.h"

#include <cmath>

namespace {

const std::array<QString, 8> ItemNames{QStringLiteral("底薪"), QStringLiteral("加班费"), QStringLiteral("补贴"),
                                       QStringLiteral("房贴"), QStringLiteral("奖金"),   QStringLiteral("其它"),
                                       QStringLiteral("养老金"), QStringLiteral("医疗保险")};

// The text with the full-width forms of ASCII characters (and the
// ideographic space) as the ASCII ones.
QString HalfWidth(const QString &text)
{
    QString half = text;
    for (QChar &c : half) {
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(c.unicode() - 0xFF01 + 0x21);
        else if (c.unicode() == 0x3000)
            c = QChar(u' ');
    }
    return half;
}

// Whether the whole text, trimmed, is one number of the grammar, finite or not.
bool IsWholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    const auto scanned = ScanLeadingNumber(trimmed);
    return scanned && scanned->consumed == trimmed.size();
}

} // namespace

double LeadingNumber(const QString &text)
{
    const auto scanned = ScanLeadingNumber(text);
    return scanned ? scanned->value : 0.0;
}

QString NumberText(double value)
{
    if (!std::isfinite(value))
        return Overflow;
    if (value == 0)
        return QStringLiteral("0"); // also for -0, which has no sign to show
    // 'G' is locale-independent, drops trailing zeros and switches to the
    // exponent form outside 10^-5 .. 10^15.
    return QString::number(value, 'G', 15);
}

QString ComputeNetPay(const PayItemTexts &items)
{
    double net = LeadingNumber(items[0]);
    for (int added = 1; added < 6; ++added)
        net = net + LeadingNumber(items[added]);
    net = net - LeadingNumber(items[6]);
    net = net - LeadingNumber(items[7]);
    return NumberText(net);
}

QString PayItemsProblem(const PayItemTexts &items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QString &text = items[i];
        if (ParseWholeNumber(text))
            continue;
        if (IsWholeNumber(text))
            return QStringLiteral("%1“%2”超出可计算的范围").arg(ItemNames[i], text.trimmed());
        if (IsWholeNumber(HalfWidth(text)))
            return QStringLiteral("%1“%2”含全角字符，读不成数字：请用半角数字输入").arg(ItemNames[i], text.trimmed());
        return {};
    }
    if (ComputeNetPay(items) == Overflow)
        return QStringLiteral("实发工资超出可计算的范围：请检查各项金额");
    return {};
}
