#pragma once

#include "payroll/NetPay.h"
#include "screens/CodePicker.h"

#include <QList>
#include <QStringList>

class QDateEdit;
class QLineEdit;
class QWidget;

// The captions of the pay windows' fields, as they show them.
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

// The fields both pay windows show, in four frames one below the other: the
// employee, the six additions, the two deductions, and the net pay with the
// pay date. Each item box has a "*" mark right of it: it must hold a number
// before the row can be stored.
struct PayFields {
    CodePicker *CmbCode;
    QLineEdit *TxtName;
    QLineEdit *TxtBrach;
    QLineEdit *TxtPay;
    QLineEdit *TxtTimeOver;
    QLineEdit *TxtAllowance;
    QLineEdit *TxtRent;
    QLineEdit *TxtBonus;
    QLineEdit *TxtOther;
    QLineEdit *TxtAnnuities;
    QLineEdit *TxtSafety;
    QLineEdit *TxtVPay;
    QDateEdit *DTPicker1;

    // Builds the frames and fields in the window, the code picker as
    // `picker` says; a picker with a lookup fills TxtName from 员工档案's
    // column 1 and TxtBrach from column 16. Every change of an item
    // box or of TxtVPay itself runs ComputeNetPay, so whatever is written
    // into TxtVPay is at once replaced by the net pay of the items; writing
    // the text it already holds is no change and ends the chain.
    static PayFields Build(QWidget *window, CodePickerSettings picker);

    // The eight item boxes in the order the rule takes them.
    QList<QLineEdit *> items() const;
    PayItemTexts itemTexts() const;
    // The controls of 员工工资's columns 0 to 12, by position.
    QList<QWidget *> byPosition() const;
    void ComputeNetPay() const;
    // Empties the code, name, department, items and net-pay box in this
    // order and sets the pay date to today; the net-pay box then shows 0,
    // also when every box was empty already (no change, so no rule ran).
    void clear() const;
};
