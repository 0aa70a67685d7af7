#include "shell/FailureMessage.h"

#include "platform/DbError.h"
#include "toolkit/MessageBox.h"

void ReportFailure(const DbError &error)
{
    ShowMessage(FailureText(error), QStringLiteral("非法操作"), MessageIcon::Error);
}

bool ReportIfBusy(const DbError &error)
{
    if (CauseOf(error) != FailureCause::Busy)
        return false;
    ReportFailure(error);
    return true;
}
