/*
 * Runs the evaluations from their design and refuses entries whose employee code is empty or only
 * blanks.
 */
#include "evaluation/FrmWorkComment.h"

#include "screens/CodePicker.h"

FrmWorkComment::FrmWorkComment() : DesignedMaintenance(QStringLiteral("FrmWorkComment")) {}

bool FrmWorkComment::CheckFields()
{
    auto *code = designed().control<CodePicker>("CmbCode");
    if (!code->code().trimmed().isEmpty())
        return true;
    refuseEntries(QStringLiteral("员工编号不能为空"));
    // Comes after the refusal, so the picker to be filled in ends with the focus.
    code->setFocus();
    return false;
}
