/*
 * Turns a failed save into a message and the window's next step: listed refusals are matched first
 * by error number, and other errors follow the configured reaction.
 */
#include "screens/SaveFailurePolicy.h"

#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "shell/FailureMessage.h"
#include "toolkit/MessageBox.h"

SaveFailurePolicy::Next SaveFailurePolicy::handle(const DbError &error, Recordset &recordset) const
{
    for (const Refusal &refusal : refusals) {
        if (refusal.number == error.number()) {
            ShowMessage(refusal.text, QStringLiteral("输入错误"), MessageIcon::Information);
            if (cancelAfterRefusal)
                recordset.cancelUpdate();
            return Next::KeepEditing;
        }
    }
    ReportFailure(error);
    // Returning before the switch leaves the pending update uncancelled and the window open,
    // whatever afterFailure says.
    if (BookUnavailable(error))
        return Next::KeepEditing;
    switch (afterFailure) {
    case AfterFailure::KeepEditing:
        return Next::KeepEditing;
    case AfterFailure::CancelAndKeepEditing:
        recordset.cancelUpdate();
        return Next::KeepEditing;
    case AfterFailure::CancelAndClose:
        recordset.cancelUpdate();
        return Next::Close;
    }
    return Next::KeepEditing;
}
