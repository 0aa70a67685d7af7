#pragma once

#include "payroll/NetPay.h"

#include <QList>
#include <QStringList>

class DesignedFields;
class QLineEdit;
class QObject;

// The captions of the pay windows' fields, as they show them (the designs
// FrmModPay.json and FrmPayManage.json) and the payslips print them.
namespace PayCaptions {
inline const QString Code = QStringLiteral("员工编号：");
inline const QString Name = QStringLiteral("员工姓名：");
inline const QString Department = QStringLiteral("所在部门：");
// The eight items in the order the net-pay rule takes them.
inline const QStringList Items{QStringLiteral("底    薪："), QStringLiteral("加 班 费："), QStringLiteral("补    贴："),
                               QStringLiteral("房    贴："), QStringLiteral("奖    金："), QStringLiteral("其    它："),
                               QStringLiteral("养 老 金："), QStringLiteral("医疗保险：")};
inline const QString NetPay = QStringLiteral("实发工资：");
inline const QString PayDate = QStringLiteral("计发时间：");
} // namespace PayCaptions

// The boxes of the net pay in both pay windows, which their designs lay
// out in four frames one below the other: the employee, the six additions,
// the two deductions, and the net pay with the pay date. Each item box has
// a "*" mark right of it: it must hold a number before the row can be
// stored. Clearing the window empties the code, name, department, items and
// net-pay box in this order and sets the pay date to today; the window then
// runs ComputeNetPay, so the net-pay box shows 0, also when every box was
// empty already (no change, so no rule ran).
struct PayFields {
    QList<QLineEdit *> items; // in the order the rule takes them
    QLineEdit *TxtVPay = nullptr;

    // The boxes among the window's fields. Every change of an item box or of
    // TxtVPay itself runs ComputeNetPay, so whatever is written into TxtVPay
    // is at once replaced by the net pay of the items; writing the text it
    // already holds is no change and ends the chain.
    static PayFields Of(const DesignedFields &fields, QObject *window);

    PayItemTexts itemTexts() const;
    void ComputeNetPay() const;
};
