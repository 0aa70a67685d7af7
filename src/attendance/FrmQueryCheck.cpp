#include "attendance/FrmQueryCheck.h"

#include "attendance/AttendanceSheet.h"
#include "platform/Platform.h"
#include "screens/CodePicker.h"
#include "screens/Fields.h"
#include "shell/ModMain.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

constexpr int Width = 6615;
constexpr int Height = 5550;
constexpr int FrameBottom = 1335;

QuerySettings CheckQuerySettings()
{
    QuerySettings settings;
    settings.table = QStringLiteral("考勤信息");
    settings.place = [](int mainWidth, int) { return QPoint(mainWidth / 5, 0); };
    settings.close = {QStringLiteral("CmdClose"), QStringLiteral("关闭(&C)")};
    settings.gridName = QStringLiteral("VSDateCheck");
    settings.layout = LayoutUnderFrame(Width, Height, FrameBottom);
    return settings;
}

QStringList Months()
{
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months << QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    return months;
}

} // namespace

FrmQueryCheck::FrmQueryCheck() : QueryScreen(CheckQuerySettings())
{
    setWindowTitle(QStringLiteral("查询员工考勤"));
    setFont(QFont(QStringLiteral("宋体"), 9));

    QGroupBox *frame = NewCriteriaFrame(this, Width, FrameBottom);
    const QueryCodeList codes{QStringLiteral("考勤信息"), true, &ModMain::Rs().QueryCheckCodeList,
                              &ModMain::Rs().QueryCheckCodeLookup};
    const CodeNameRow who = NewCodeNameRow(frame, QStringLiteral("按员工编号："), QStringLiteral("员工姓名："), codes, 240);
    ChkCode = who.ChkCode;
    CmbCode = who.CmbCode;
    ChkName = who.ChkName;
    TxtName = who.TxtName;

    ChkDate = NewCriterionBox(frame, QStringLiteral("ChkDate"), QStringLiteral("按日期查询："), 120, 697);
    NewCaption(frame, QStringLiteral("年度："), 1560, 697, 600);
    TxtYear = NewTextBox(frame, QStringLiteral("TxtYear"), 4);
    PlaceInput(TxtYear, 2160, 697, 735);
    NewBar(frame, 3000, 637, 420);
    NewCaption(frame, QStringLiteral("月份："), 3120, 697, 600);
    CmbMonth = new QComboBox(frame);
    CmbMonth->setObjectName(QStringLiteral("CmbMonth"));
    CmbMonth->addItems(Months());
    CmbMonth->setCurrentIndex(-1);
    PlaceInput(CmbMonth, 3720, 697, 735);

    QueryCriteria criteria = CodeNameCriteria(who);
    criteria.ChkDate = ChkDate;
    criteria.TxtYear = TxtYear;
    criteria.CmbMonth = CmbMonth;
    criteria.alsoReset = {TxtYear};
    useCriteria(criteria);
    addGridCommand(AttendanceSheetCommands::Print());
    addGridCommand(AttendanceSheetCommands::SavePdf());
}

TaskWindow::Frame FrmQueryCheck::frame() const
{
    return Frame{Width, Height, true};
}
