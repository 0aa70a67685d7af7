#include "attendance/FrmQueryCheck.h"

#include "attendance/AttendanceSheet.h"
#include "screens/Fields.h"
#include "shell/ModMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

QueryDesign CheckQuery()
{
    QueryDesign design;
    design.title = QStringLiteral("查询员工考勤");
    design.table = QStringLiteral("考勤信息");
    design.width = 6615;
    design.height = 5550;
    design.frameBottom = 1335;
    design.place = [](int mainWidth, int) { return QPoint(mainWidth / 5, 0); };
    design.gridName = QStringLiteral("VSDateCheck");
    design.codeCaption = QStringLiteral("按员工编号：");
    design.nameCaption = QStringLiteral("员工姓名：");
    design.codesKeptForTheRun = true;
    design.codeList = &ModMain::Rs().QueryCheckCodeList;
    design.codeLookup = &ModMain::Rs().QueryCheckCodeLookup;
    return design;
}

QStringList Months()
{
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months << QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    return months;
}

} // namespace

FrmQueryCheck::FrmQueryCheck() : QueryScreen(CheckQuery())
{
    // The date criterion is a year and a month.
    QGroupBox *frame = criteriaFrame();
    QueryCriteria &dates = criteria();
    dates.ChkDate = NewCriterionBox(frame, QStringLiteral("ChkDate"), QStringLiteral("按日期查询："), 120, 697);
    NewCaption(frame, QStringLiteral("年度："), 1560, 697, 600);
    dates.TxtYear = NewTextBox(frame, QStringLiteral("TxtYear"), 4);
    PlaceInput(dates.TxtYear, 2160, 697, 735);
    NewBar(frame, 3000, 637, 420);
    NewCaption(frame, QStringLiteral("月份："), 3120, 697, 600);
    dates.CmbMonth = new QComboBox(frame);
    dates.CmbMonth->setObjectName(QStringLiteral("CmbMonth"));
    dates.CmbMonth->addItems(Months());
    dates.CmbMonth->setCurrentIndex(-1);
    PlaceInput(dates.CmbMonth, 3720, 697, 735);
    dates.alsoReset = {dates.TxtYear};
    addGridCommand(AttendanceSheetCommands::Print());
    addGridCommand(AttendanceSheetCommands::SavePdf());
}
