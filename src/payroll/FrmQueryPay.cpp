#include "payroll/FrmQueryPay.h"

#include "payroll/PayslipCommands.h"
#include "shell/ModMain.h"

namespace {

QueryDesign PayQuery()
{
    QueryDesign design;
    design.title = QStringLiteral("员工工资查询");
    design.table = QStringLiteral("员工工资");
    design.width = 6615;
    design.height = 5175;
    design.frameBottom = 1335;
    design.place = [](int mainWidth, int mainHeight) { return QPoint(mainWidth / 5, mainHeight / 20); };
    design.gridName = QStringLiteral("VSQueryPay");
    design.codeCaption = QStringLiteral("员工编号：");
    design.nameCaption = QStringLiteral("员工姓名：");
    design.codeList = &ModMain::Rs().QueryPayCodeList;
    design.codeLookup = &ModMain::Rs().QueryPayCodeLookup;
    design.dates = DateRangeRow{QStringLiteral("ChkDate"), QStringLiteral("计发时间："), true, QDate(2004, 12, 6),
                                QStringLiteral("计发时间")};
    return design;
}

} // namespace

FrmQueryPay::FrmQueryPay() : QueryScreen(PayQuery())
{
    addGridCommand(PayslipCommands::Print());
    addGridCommand(PayslipCommands::SavePdf());
}
