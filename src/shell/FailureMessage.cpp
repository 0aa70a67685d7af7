/*
 * Sorts database failures by the cause CauseOf gives and shows their text.
 */
#include "shell/FailureMessage.h"

#include "platform/DbError.h"
#include "toolkit/MessageBox.h"

void ReportFailure(const DbError &error)
{
    ShowMessage(FailureText(error), QStringLiteral("非法操作"), MessageIcon::Error);
}

bool ConnectionFailed(const DbError &error)
{
    const FailureCause cause = CauseOf(error);
    return cause == FailureCause::ServerUnreachable || cause == FailureCause::ServerGone;
}

bool BookUnavailable(const DbError &error)
{
    return CauseOf(error) == FailureCause::Busy || ConnectionFailed(error);
}

// False means nothing was shown, so the caller still has to tell the operator about the failure.
bool ReportIfUnavailable(const DbError &error)
{
    if (!BookUnavailable(error))
        return false;
    ReportFailure(error);
    return true;
}
