#include "payroll/FrmPayManage.h"

#include "toolkit/MessageBox.h"

FrmPayManage::FrmPayManage() : DesignedEntry(QStringLiteral("FrmPayManage")), pay_(PayFields::Of(designed(), this)) {}

bool FrmPayManage::CheckFields()
{
    // Only what the store's refusal would tell wrongly is told here first.
    const QString problem = PayItemsProblem(pay_.itemTexts());
    if (problem.isEmpty())
        return true;
    ShowMessage(problem, QStringLiteral("输入错误"), MessageIcon::Information);
    return false;
}

void FrmPayManage::fieldsCleared()
{
    pay_.ComputeNetPay();
}
