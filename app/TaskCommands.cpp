#include "TaskCommands.h"

#include "administration/FrmAddUsers.h"
#include "administration/FrmDeptManage.h"
#include "administration/FrmModifyPassWord.h"
#include "attendance/FrmCheck.h"
#include "employees/FrmRecord.h"
#include "evaluation/FrmWorkComment.h"
#include "leave/FrmModifyMove.h"
#include "leave/FrmMoveInfo.h"
#include "payroll/FrmModPay.h"
#include "payroll/FrmPayManage.h"

// One line per command.
TaskCommandTable TaskCommands()
{
    return {
        ShowsTask<FrmAddUsers>("mnuAdduser"),
        ShowsTask<FrmModifyPassWord>("mnuModifyPWD"),
        ShowsTask<FrmDeptManage>("mnuDeptManage"),
        ShowsTask<FrmRecord>("mnuAddRecord"),
        ShowsTask<FrmCheck>("mnuAddCheck"),
        ShowsTask<FrmWorkComment>("mnuAddComment"),
        ShowsTask<FrmWorkComment>("mnuModifyComment"),
        ShowsTask<FrmWorkComment>("mnuDeleteComment"),
        ShowsTask<FrmMoveInfo>("mnuAddMove"),
        ShowsTask<FrmModifyMove>("mnuModifyMove"),
        ShowsTask<FrmModifyMove>("mnuDeleteMove"),
        ShowsTask<FrmPayManage>("mnuPlanPay"),
        ShowsTask<FrmModPay>("mnuUpdatePay"),
    };
}
