#include "employees/FrmQueryRecord.h"

#include "platform/Platform.h"
#include "screens/Fields.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

constexpr int InputWidth = 1335;
const QDate OpeningDate(2004, 12, 5);

QuerySettings RecordQuerySettings()
{
    QuerySettings settings;
    settings.table = QStringLiteral("员工档案");
    settings.place = [](int mainWidth, int mainHeight) { return QPoint(mainWidth / 4, mainHeight / 20); };
    settings.close = {QStringLiteral("CmdRetrun"), QStringLiteral("返回(&R)")};
    settings.gridName = QStringLiteral("VSDataRecord");
    settings.layout.countTop = 1680;
    settings.layout.countLeft = 120;
    settings.layout.countNumberLeft = 1800;
    settings.layout.countUnitLeft = 2160;
    settings.layout.buttonsTop = 1560;
    settings.layout.queryLeft = 3600;
    settings.layout.closeLeft = 4920;
    settings.layout.grid = QRect(120, 2040, 6015, 2655);
    settings.wholeTableKeepsInputs = true;
    return settings;
}

} // namespace

FrmQueryRecord::FrmQueryRecord() : QueryScreen(RecordQuerySettings())
{
    setWindowTitle(QStringLiteral("查询员工信息"));
    setFont(QFont(QStringLiteral("宋体"), 9));

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Twips(120), Twips(240), Twips(6015), Twips(1215));

    ChkCode = NewCriterionBox(frame, QStringLiteral("ChkCode"), QStringLiteral("按编号查询："), 120, 210);
    TxtCode = NewTextBox(frame, QStringLiteral("TxtCode"), 10);
    PlaceInput(TxtCode, 1560, 210, InputWidth);
    ChkName = NewCriterionBox(frame, QStringLiteral("ChkName"), QStringLiteral("按姓名查询："), 3120, 210);
    TxtName = NewTextBox(frame, QStringLiteral("TxtName"), 10);
    PlaceInput(TxtName, 4560, 210, InputWidth);
    const DateRangeRow dates =
        NewDateRangeRow(frame, QStringLiteral("ChKDate"), QStringLiteral("进公司日期："), false, OpeningDate, 697);
    ChKDate = dates.ChkDate;
    DTPFromDate = dates.DTPFromDate;
    DTPToDate = dates.DTPToDate;

    QueryCriteria criteria;
    criteria.ChkCode = ChkCode;
    criteria.code = TxtCode;
    criteria.ChkName = ChkName;
    criteria.TxtName = TxtName;
    AddDateRange(criteria, dates, QStringLiteral("进入公司时间"));
    useCriteria(criteria);
}

TaskWindow::Frame FrmQueryRecord::frame() const
{
    return Frame{6255, 4920, true};
}
