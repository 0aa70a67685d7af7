#include "payroll/FrmQueryPay.h"

#include "payroll/PayslipCommands.h"
#include "platform/Platform.h"
#include "screens/CodePicker.h"
#include "shell/ModMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>

namespace {

constexpr int Width = 6615;
constexpr int Height = 5175;
constexpr int FrameBottom = 1335;
const QDate OpeningDate(2004, 12, 6);

QuerySettings QueryPaySettings()
{
    QuerySettings settings;
    settings.table = QStringLiteral("员工工资");
    settings.place = [](int mainWidth, int mainHeight) { return QPoint(mainWidth / 5, mainHeight / 20); };
    settings.close = {QStringLiteral("CmdClose"), QStringLiteral("关闭(&C)")};
    settings.gridName = QStringLiteral("VSQueryPay");
    settings.layout = LayoutUnderFrame(Width, Height, FrameBottom);
    return settings;
}

} // namespace

FrmQueryPay::FrmQueryPay() : QueryScreen(QueryPaySettings())
{
    setWindowTitle(QStringLiteral("员工工资查询"));
    setFont(QFont(QStringLiteral("宋体"), 9));

    QGroupBox *frame = NewCriteriaFrame(this, Width, FrameBottom);
    const QueryCodeList codes{QStringLiteral("员工工资"), false, &ModMain::Rs().QueryPayCodeList,
                              &ModMain::Rs().QueryPayCodeLookup};
    const CodeNameRow who = NewCodeNameRow(frame, QStringLiteral("员工编号："), QStringLiteral("员工姓名："), codes, 240);
    ChkCode = who.ChkCode;
    CmbCode = who.CmbCode;
    ChkName = who.ChkName;
    TxtName = who.TxtName;
    const DateRangeRow dates =
        NewDateRangeRow(frame, QStringLiteral("ChkDate"), QStringLiteral("计发时间："), true, OpeningDate, 697);
    ChkDate = dates.ChkDate;
    DTPFromDate = dates.DTPFromDate;
    DTPToDate = dates.DTPToDate;

    QueryCriteria criteria = CodeNameCriteria(who);
    AddDateRange(criteria, dates, QStringLiteral("计发时间"));
    useCriteria(criteria);
    addGridCommand(PayslipCommands::Print());
    addGridCommand(PayslipCommands::SavePdf());
}

TaskWindow::Frame FrmQueryPay::frame() const
{
    return Frame{Width, Height, true};
}
