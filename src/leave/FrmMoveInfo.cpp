#include "leave/FrmMoveInfo.h"

#include "screens/CodePicker.h"
#include "toolkit/MessageBox.h"

FrmMoveInfo::FrmMoveInfo() : DesignedEntry(QStringLiteral("FrmMoveInfo")) {}

bool FrmMoveInfo::CheckFields()
{
    // A code of blanks is a code: only the empty text is refused.
    if (!designed().control<CodePicker>("CmbCode")->code().isEmpty())
        return true;
    ShowMessage(QStringLiteral("员工编号不能为空"), QStringLiteral("验证失败"));
    return false;
}
