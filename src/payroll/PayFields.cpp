/*
 * Gathers the pay boxes by control name and rewrites the net pay whenever one of them changes.
 */
#include "payroll/PayFields.h"

#include "screens/DesignedFields.h"

#include <QLineEdit>

PayFields PayFields::Of(const DesignedFields &fields, QObject *window)
{
    PayFields f;
    // The order decides the sign: the first six are added, the last two deducted.
    for (const char *item : {"TxtPay", "TxtTimeOver", "TxtAllowance", "TxtRent", "TxtBonus", "TxtOther", "TxtAnnuities",
                             "TxtSafety"})
        f.items << fields.control<QLineEdit>(item);
    f.TxtVPay = fields.control<QLineEdit>("TxtVPay");
    // The lambda copies f, so TxtVPay must be set before this loop. With window as context, the
    // connections end when it is destroyed.
    for (QLineEdit *box : f.items + QList<QLineEdit *>{f.TxtVPay})
        QObject::connect(box, &QLineEdit::textChanged, window, [f] { f.ComputeNetPay(); });
    return f;
}

PayItemTexts PayFields::itemTexts() const
{
    PayItemTexts texts;
    for (int i = 0; i < 8; ++i)
        texts[i] = items[i]->text();
    return texts;
}

void PayFields::ComputeNetPay() const
{
    // The :: is needed because the member of the same name hides the free function.
    TxtVPay->setText(::ComputeNetPay(itemTexts()));
}
