#include "administration/FrmChangeLog.h"

#include "platform/ChangeLog.h"
#include "platform/Platform.h"
#include "screens/Fields.h"
#include "book/Schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

constexpr int Width = 9615;
constexpr int Height = 6015;
constexpr int FrameBottom = 1815;
constexpr int InputWidth = 1335;

QuerySettings ChangeLogSettings()
{
    QuerySettings settings;
    settings.table = ChangeLogTableName();
    settings.place = [](int mainWidth, int mainHeight) { return QPoint(mainWidth / 5, mainHeight / 20); };
    settings.close = {QStringLiteral("CmdClose"), QStringLiteral("关闭(&C)")};
    settings.gridName = QStringLiteral("VSChangeLog");
    settings.layout = LayoutUnderFrame(Width, Height, FrameBottom);
    settings.newestFirst = true;
    return settings;
}

// The tables whose writes the log holds.
QStringList LoggedTables()
{
    QStringList names;
    for (const TableSpec &table : BookTables())
        if (!IsChangeLogTable(table.name))
            names << table.name;
    return names;
}

} // namespace

FrmChangeLog::FrmChangeLog() : QueryScreen(ChangeLogSettings())
{
    setWindowTitle(QStringLiteral("修改记录"));
    setFont(QFont(QStringLiteral("宋体"), 9));

    QGroupBox *frame = NewCriteriaFrame(this, Width, FrameBottom);
    ChkTable = NewCriterionBox(frame, QStringLiteral("ChkTable"), QStringLiteral("按表名："), 120, 240);
    CmbTable = new QComboBox(frame);
    CmbTable->setObjectName(QStringLiteral("CmbTable"));
    CmbTable->addItems(LoggedTables());
    PlaceInput(CmbTable, 1560, 240, InputWidth);
    NewBar(frame, 3000, 180, 420);
    ChkUser = NewCriterionBox(frame, QStringLiteral("ChkUser"), QStringLiteral("按用户："), 3120, 240);
    TxtUser = NewTextBox(frame, QStringLiteral("TxtUser"), 15);
    PlaceInput(TxtUser, 4560, 240, InputWidth);
    ChkCode = NewCriterionBox(frame, QStringLiteral("ChkCode"), QStringLiteral("按员工编号："), 120, 697);
    TxtCode = NewTextBox(frame, QStringLiteral("TxtCode"), 10);
    PlaceInput(TxtCode, 1560, 697, InputWidth);
    const DateRangeRow dates =
        NewDateRangeRow(frame, QStringLiteral("ChkDate"), QStringLiteral("按日期："), true, Today(), 1154);
    ChkDate = dates.ChkDate;
    DTPFromDate = dates.DTPFromDate;
    DTPToDate = dates.DTPToDate;

    QueryCriteria criteria;
    criteria.equals = {{ChkTable, CmbTable, QStringLiteral("表名")}, {ChkUser, TxtUser, QStringLiteral("用户名称")}};
    criteria.ChkCode = ChkCode;
    criteria.code = TxtCode;
    AddDateRange(criteria, dates, QStringLiteral("时间"));
    useCriteria(criteria);
}

TaskWindow::Frame FrmChangeLog::frame() const
{
    return Frame{Width, Height, true};
}
