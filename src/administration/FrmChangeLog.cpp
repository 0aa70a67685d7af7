#include "administration/FrmChangeLog.h"

#include "platform/ChangeLog.h"
#include "platform/Platform.h"
#include "screens/Fields.h"
#include "book/Schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <algorithm>

namespace {

constexpr int Width = 9615;
constexpr int Height = 6015;
constexpr int FrameBottom = 1815;
constexpr int InputWidth = 1335;

QuerySettings ChangeLogSettings()
{
    QuerySettings settings;
    settings.title = QStringLiteral("修改记录");
    settings.table = ChangeLogTableName();
    settings.width = Width;
    settings.height = Height;
    // Wider than the other query windows: centred, so that it stays whole
    // inside the main window.
    settings.place = [](int mainWidth, int mainHeight) {
        return QPoint(std::max(0, (mainWidth - Twips(Width)) / 2), mainHeight / 20);
    };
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
    QGroupBox *frame = NewCriteriaFrame(this, Width, FrameBottom);
    auto *ChkTable = NewCriterionBox(frame, QStringLiteral("ChkTable"), QStringLiteral("按表名："), 120, 240);
    auto *CmbTable = new QComboBox(frame);
    CmbTable->setObjectName(QStringLiteral("CmbTable"));
    CmbTable->addItems(LoggedTables());
    PlaceInput(CmbTable, 1560, 240, InputWidth);
    NewBar(frame, 3000, 180, 420);
    auto *ChkUser = NewCriterionBox(frame, QStringLiteral("ChkUser"), QStringLiteral("按用户："), 3120, 240);
    auto *TxtUser = NewTextBox(frame, QStringLiteral("TxtUser"), 15);
    PlaceInput(TxtUser, 4560, 240, InputWidth);

    QueryCriteria &wanted = criteria();
    wanted.equals = {{ChkTable, CmbTable, QStringLiteral("表名")}, {ChkUser, TxtUser, QStringLiteral("用户名称")}};
    wanted.ChkCode = NewCriterionBox(frame, QStringLiteral("ChkCode"), QStringLiteral("按员工编号："), 120, 697);
    auto *TxtCode = NewTextBox(frame, QStringLiteral("TxtCode"), 10);
    wanted.code = TxtCode;
    PlaceInput(TxtCode, 1560, 697, InputWidth);
    AddDateRange(frame, wanted,
                 {QStringLiteral("ChkDate"), QStringLiteral("按日期："), true, Today(), QStringLiteral("时间")}, 1154);
}
