#include "payroll/NetPay.h"

#include "platform/NumberGrammar.h"

#include <cmath>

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
