#include "TaskCommands.h"

#include "administration/FrmAddUsers.h"
#include "administration/FrmDeptManage.h"
#include "administration/FrmModifyPassWord.h"
#include "employees/FrmRecord.h"

// One line per command.
TaskCommandTable TaskCommands()
{
    return {
        ShowsTask<FrmAddUsers>("mnuAdduser"),
        ShowsTask<FrmModifyPassWord>("mnuModifyPWD"),
        ShowsTask<FrmDeptManage>("mnuDeptManage"),
        ShowsTask<FrmRecord>("mnuAddRecord"),
    };
}
