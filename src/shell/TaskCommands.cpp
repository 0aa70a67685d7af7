#include "shell/Frmmdimain.h"

#include "administration/FrmAddUsers.h"
#include "administration/FrmDeptManage.h"
#include "administration/FrmModifyPassWord.h"
#include "attendance/FrmCheck.h"
#include "employees/FrmRecord.h"
#include "evaluation/FrmWorkComment.h"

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
        {"mnuAddCheck", "FrmCheck", [] { return new FrmCheck; }},
        {"mnuAddComment", "FrmWorkComment", [] { return new FrmWorkComment; }},
        {"mnuModifyComment", "FrmWorkComment", [] { return new FrmWorkComment; }},
        {"mnuDeleteComment", "FrmWorkComment", [] { return new FrmWorkComment; }},
    };
    for (const Wiring &w : wiring) {
        const QString window = QString::fromUtf8(w.window);
        const TaskFactory make = w.make;
        connect(command(QString::fromUtf8(w.command)), &QAction::triggered, this,
                [this, window, make] { showTask(window, make); });
    }
}
