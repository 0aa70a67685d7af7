#pragma once

#include <QList>
#include <QString>
#include <cstdint>

class DbError;
class Recordset;

// How a window that stores one pending row tells a failed store, and what
// becomes of the pending row and of the window afterwards. The maintenance
// screen and the entry windows configure one each.
//
// handle() decides, in this order:
//  1. The error number is one of `refusals`: the refusal's text in the
//     "输入错误" box (information icon, OK); the pending row is cancelled
//     when `cancelAfterRefusal` is set. The window keeps editing.
//  2. The book is unavailable (another program holds its write lock, or the
//     connection to its server broke off or cannot be made): the failure in
//     the "非法操作" box, whose description says which. The pending row is
//     kept as it is, whatever `afterFailure` says, so that the operator's
//     entries survive and a later save can store them (once); the window
//     keeps editing.
//  3. Any other failure: the failure in the "非法操作" box, then
//     `afterFailure`. (A change refused because another user changed or
//     deleted the row never comes here from a maintenance window: the
//     maintenance screen shows that user's values and asks.)
//
// Nothing a failed store wrote stays: the store runs in one transaction that
// the failure rolled back. Cancelling only drops the pending row.
struct SaveFailurePolicy {
    struct Refusal {
        std::int32_t number;
        QString text;
    };
    enum class AfterFailure {
        KeepEditing,           // the pending row stays; a further save stores into it
        CancelAndKeepEditing,  // the pending row is dropped; the fields keep the entries
        CancelAndClose,        // the pending row is dropped; the window closes
    };
    enum class Next { KeepEditing, Close };

    QList<Refusal> refusals;
    bool cancelAfterRefusal = true;
    AfterFailure afterFailure = AfterFailure::KeepEditing;

    // Tells `error` to the operator, cancels the pending row of `recordset`
    // where the rules above say so, and returns what the window does next.
    Next handle(const DbError &error, Recordset &recordset) const;
};
