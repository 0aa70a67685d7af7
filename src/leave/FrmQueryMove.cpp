#include "leave/FrmQueryMove.h"

#include "shell/ModMain.h"

namespace {

QueryDesign MoveQuery()
{
    QueryDesign design;
    design.title = QStringLiteral("查询员工请假");
    design.table = QStringLiteral("请假信息");
    design.width = 6630;
    design.height = 5550;
    design.frameBottom = 1335;
    design.place = [](int mainWidth, int) { return QPoint(mainWidth / 5, 0); };
    design.gridName = QStringLiteral("VSDataMove");
    design.codeCaption = QStringLiteral("员工编号：");
    design.nameCaption = QStringLiteral("员工姓名：");
    design.codeList = &ModMain::Rs().QueryMoveCodeList;
    design.codeLookup = &ModMain::Rs().QueryMoveCodeLookup;
    design.dates = DateRangeRow{QStringLiteral("ChkDate"), QStringLiteral("起始时间："), true, QDate(2004, 12, 6),
                                QStringLiteral("起始时间")};
    design.datesResetAfterQuery = true;
    return design;
}

} // namespace

FrmQueryMove::FrmQueryMove() : QueryScreen(MoveQuery()) {}
