/*
 * Connects menu actions to the task windows they open. Each row pairs a command with a window name
 * and a factory; triggering the action passes both to showTask(), which calls the factory only
 * when no window of that name is loaded.
 */
#include "shell/Frmmdimain.h"

#include "administration/FrmAddUsers.h"
#include "administration/FrmDeptManage.h"
#include "administration/FrmModifyPassWord.h"
#include "employees/FrmRecord.h"
#include "leave/FrmModifyMove.h"
#include "leave/FrmMoveInfo.h"
#include "payroll/FrmModPay.h"
#include "payroll/FrmPayManage.h"

#include <QAction>

// Which task window each menu command shows. Several commands may show the
// same window; the window does not know which one opened it.
void Frmmdimain::wireTaskCommands()
{
    struct Wiring {
        const char *command;
        const char *window;
        TaskFactory make;
    };
    // mnuModifyMove and mnuDeleteMove give the same window name, so whichever comes second brings
    // the loaded window to the front.
    const std::vector<Wiring> wiring{
        {"mnuAdduser", "FrmAddUsers", [] { return new FrmAddUsers; }},
        {"mnuModifyPWD", "FrmModifyPassWord", [] { return new FrmModifyPassWord; }},
        {"mnuDeptManage", "FrmDeptManage", [] { return new FrmDeptManage; }},
        {"mnuAddRecord", "FrmRecord", [] { return new FrmRecord; }},
        {"mnuAddMove", "FrmMoveInfo", [] { return new FrmMoveInfo; }},
        {"mnuModifyMove", "FrmModifyMove", [] { return new FrmModifyMove; }},
        {"mnuDeleteMove", "FrmModifyMove", [] { return new FrmModifyMove; }},
        {"mnuPlanPay", "FrmPayManage", [] { return new FrmPayManage; }},
        {"mnuUpdatePay", "FrmModPay", [] { return new FrmModPay; }},
    };
    for (const Wiring &w : wiring) {
        const QString window = QString::fromUtf8(w.window);
        // The lambda keeps its own copies of name and factory, because the table is gone by the
        // time an action is triggered.
        const TaskFactory make = w.make;
        connect(command(QString::fromUtf8(w.command)), &QAction::triggered, this,
                [this, window, make] { showTask(window, make); });
    }
}
