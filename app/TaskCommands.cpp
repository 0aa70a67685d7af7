/*
 * Ties each menu command's name to the window class it shows. TaskCommands() builds the whole
 * table on every call and returns it by value. Startup code passes it to ModMain::UseTaskCommands
 * before it starts the program, and from then on triggering a command by its name brings up the
 * paired window. A new row also needs the header of its window class included here.
 */
#include "TaskCommands.h"

#include "administration/FrmAddUsers.h"
#include "administration/FrmChangeLog.h"
#include "administration/FrmDeptManage.h"
#include "administration/FrmModifyPassWord.h"
#include "attendance/FrmCheck.h"
#include "attendance/FrmQueryCheck.h"
#include "employees/FrmQueryPB.h"
#include "employees/FrmQueryRecord.h"
#include "employees/FrmRecord.h"
#include "evaluation/FrmQueryComment.h"
#include "evaluation/FrmWorkComment.h"
#include "leave/FrmModifyMove.h"
#include "leave/FrmMoveInfo.h"
#include "leave/FrmQueryMove.h"
#include "payroll/FrmModPay.h"
#include "payroll/FrmPayManage.h"
#include "payroll/FrmQueryPay.h"

// One line per command.
TaskCommandTable TaskCommands()
{
    // One class may serve several commands: adding, modifying and deleting a comment all show
    // FrmWorkComment, and mnuQueryPay and mnuFindPay both show FrmQueryPay. The names are plain
    // strings, so a misspelt one still compiles.
    return {
        ShowsTask<FrmAddUsers>("mnuAdduser"),
        ShowsTask<FrmModifyPassWord>("mnuModifyPWD"),
        ShowsTask<FrmDeptManage>("mnuDeptManage"),
        ShowsTask<FrmChangeLog>("mnuChangeLog"),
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
        ShowsTask<FrmQueryRecord>("mnuQueryRecord"),
        ShowsTask<FrmQueryRecord>("mnuFindRecord"),
        ShowsTask<FrmQueryPB>("查询排班"),
        ShowsTask<FrmQueryCheck>("mnuQueryCheck"),
        ShowsTask<FrmQueryCheck>("mnuFindCheck"),
        ShowsTask<FrmQueryComment>("mnuQueryComment"),
        ShowsTask<FrmQueryComment>("mnuFindComment"),
        ShowsTask<FrmQueryMove>("mnuQueryMove"),
        ShowsTask<FrmQueryMove>("mnuFindMove"),
        ShowsTask<FrmQueryPay>("mnuQueryPay"),
        ShowsTask<FrmQueryPay>("mnuFindPay"),
    };
}
