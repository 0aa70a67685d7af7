#include "employees/FrmQueryRecord.h"

#include "platform/Platform.h"
#include "screens/Fields.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

constexpr int InputWidth = 1335;

QuerySettings RecordQuerySettings()
{
    QuerySettings settings;
    settings.title = QStringLiteral("查询员工信息");
    settings.table = QStringLiteral("员工档案");
    settings.width = 6255;
    settings.height = 4920;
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
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Twips(120), Twips(240), Twips(6015), Twips(1215));

    // The code is typed into a text box.
    QueryCriteria &who = criteria();
    who.ChkCode = NewCriterionBox(frame, QStringLiteral("ChkCode"), QStringLiteral("按编号查询："), 120, 210);
    auto *TxtCode = NewTextBox(frame, QStringLiteral("TxtCode"), 10);
    who.code = TxtCode;
    PlaceInput(TxtCode, 1560, 210, InputWidth);
    who.ChkName = NewCriterionBox(frame, QStringLiteral("ChkName"), QStringLiteral("按姓名查询："), 3120, 210);
    who.TxtName = NewTextBox(frame, QStringLiteral("TxtName"), 10);
    PlaceInput(who.TxtName, 4560, 210, InputWidth);
    AddDateRange(frame, who,
                 {QStringLiteral("ChKDate"), QStringLiteral("进公司日期："), false, QDate(2004, 12, 5),
                  QStringLiteral("进入公司时间")},
                 697);
}
