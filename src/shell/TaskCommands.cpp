#include "shell/Frmmdimain.h"

#include "administration/FrmAddUsers.h"
#include "administration/FrmDeptManage.h"
#include "administration/FrmModifyPassWord.h"
#include "attendance/FrmQueryCheck.h"
#include "employees/FrmQueryPB.h"
#include "employees/FrmQueryRecord.h"
#include "employees/FrmRecord.h"
#include "evaluation/FrmQueryComment.h"
#include "leave/FrmQueryMove.h"
#include "payroll/FrmQueryPay.h"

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
    const std::vector<Wiring> wiring{
        {"mnuAdduser", "FrmAddUsers", [] { return new FrmAddUsers; }},
        {"mnuModifyPWD", "FrmModifyPassWord", [] { return new FrmModifyPassWord; }},
        {"mnuDeptManage", "FrmDeptManage", [] { return new FrmDeptManage; }},
        {"mnuAddRecord", "FrmRecord", [] { return new FrmRecord; }},
        {"mnuQueryRecord", "FrmQueryRecord", [] { return new FrmQueryRecord; }},
        {"mnuFindRecord", "FrmQueryRecord", [] { return new FrmQueryRecord; }},
        {"查询排班", "FrmQueryPB", [] { return new FrmQueryPB; }},
        {"mnuQueryCheck", "FrmQueryCheck", [] { return new FrmQueryCheck; }},
        {"mnuFindCheck", "FrmQueryCheck", [] { return new FrmQueryCheck; }},
        {"mnuQueryComment", "FrmQueryComment", [] { return new FrmQueryComment; }},
        {"mnuFindComment", "FrmQueryComment", [] { return new FrmQueryComment; }},
        {"mnuQueryMove", "FrmQueryMove", [] { return new FrmQueryMove; }},
        {"mnuFindMove", "FrmQueryMove", [] { return new FrmQueryMove; }},
        {"mnuQueryPay", "FrmQueryPay", [] { return new FrmQueryPay; }},
        {"mnuFindPay", "FrmQueryPay", [] { return new FrmQueryPay; }},
    };
    for (const Wiring &w : wiring) {
        const QString window = QString::fromUtf8(w.window);
        const TaskFactory make = w.make;
        connect(command(QString::fromUtf8(w.command)), &QAction::triggered, this,
                [this, window, make] { showTask(window, make); });
    }
}
