#include "leave/FrmQueryMove.h"

#include "platform/Platform.h"
#include "screens/CodePicker.h"
#include "shell/ModMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>

namespace {

constexpr int Width = 6630;
constexpr int Height = 5550;
constexpr int FrameBottom = 1335;
const QDate OpeningDate(2004, 12, 6);

QuerySettings QueryMoveSettings()
{
    QuerySettings settings;
    settings.table = QStringLiteral("请假信息");
    settings.place = [](int mainWidth, int) { return QPoint(mainWidth / 5, 0); };
    settings.close = {QStringLiteral("CmdClose"), QStringLiteral("关闭(&C)")};
    settings.gridName = QStringLiteral("VSDataMove");
    settings.layout = LayoutUnderFrame(Width, Height, FrameBottom);
    return settings;
}

} // namespace

FrmQueryMove::FrmQueryMove() : QueryScreen(QueryMoveSettings())
{
    setWindowTitle(QStringLiteral("查询员工请假"));
    setFont(QFont(QStringLiteral("宋体"), 9));

    QGroupBox *frame = NewCriteriaFrame(this, Width, FrameBottom);
    const QueryCodeList codes{QStringLiteral("请假信息"), false, &ModMain::Rs().QueryMoveCodeList,
                              &ModMain::Rs().QueryMoveCodeLookup};
    const CodeNameRow who = NewCodeNameRow(frame, QStringLiteral("员工编号："), QStringLiteral("员工姓名："), codes, 240);
    ChkCode = who.ChkCode;
    CmbCode = who.CmbCode;
    ChkName = who.ChkName;
    TxtName = who.TxtName;
    const DateRangeRow dates =
        NewDateRangeRow(frame, QStringLiteral("ChkDate"), QStringLiteral("起始时间："), true, OpeningDate, 697);
    ChkDate = dates.ChkDate;
    DTPFromDate = dates.DTPFromDate;
    DTPToDate = dates.DTPToDate;

    QueryCriteria criteria = CodeNameCriteria(who);
    AddDateRange(criteria, dates, QStringLiteral("起始时间"));
    criteria.alsoReset = {DTPFromDate, DTPToDate};
    useCriteria(criteria);
}

TaskWindow::Frame FrmQueryMove::frame() const
{
    return Frame{Width, Height, true};
}
