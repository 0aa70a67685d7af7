#include "leave/FrmModifyMove.h"

#include "leave/LeaveLayout.h"
#include "screens/Fields.h"
#include "screens/CodePicker.h"
#include "shell/ModMain.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

MaintenanceSettings ModifyMoveSettings()
{
    MaintenanceSettings settings;
    settings.title = QStringLiteral("修改请假信息");
    settings.table = QStringLiteral("请假信息");
    settings.recordset = &ModMain::Rs().ModifyMove;
    settings.lock = LockKind::Pessimistic;
    // Kept for the run, continuing on the row left current; leaves entered
    // meanwhile by the leave entry window are taken in at each opening.
    settings.atLoad = MaintenanceSettings::AtLoad::ReopenOnSameRow;
    settings.place = [](int mainWidth, int mainHeight) { return QPoint(mainWidth / 4, mainHeight / 20); };
    MaintenanceSettings::ButtonRow &row = settings.buttons;
    row.edit = {QStringLiteral("cmdOK"), QStringLiteral("修改(&M)"), 360};
    row.del = {QStringLiteral("CmdDel"), QStringLiteral("删除(&D)"), 1800};
    row.move = {QStringLiteral("CmdMove"), QStringLiteral("移动(&V)"), 3240};
    row.save = {QStringLiteral("CmdSave"), QStringLiteral("保存(&S)"), 0};
    row.back = {QStringLiteral("cmdcancel"), QStringLiteral("返回(&C)"), 4680};
    row.topTwips = 4680;
    settings.savedText = QStringLiteral("数据已被保存");
    // No refusal of its own: a failed store is told in the "非法操作" form,
    // the change is dropped and the entries stay for a further Save.
    settings.saveFailure.afterFailure = SaveFailurePolicy::AfterFailure::CancelAndKeepEditing;
    return settings;
}

} // namespace

FrmModifyMove::FrmModifyMove() : MaintenanceScreen(ModifyMoveSettings())
{
    QGroupBox *upper = LeaveLayout::NewUpperFrame(this, 2);
    // No list and no lookup: the picker shows the stored code and takes a
    // typed one, which changes nothing else.
    CmbCode = new CodePicker(CodePickerSettings{}, upper);
    TxtName = NewTextBox(upper, QStringLiteral("TxtName"));
    TxtName->setReadOnly(true);
    DTPmovedate = NewDatePicker(upper, QStringLiteral("DTPmovedate"));
    DTPfolddate = NewDatePicker(upper, QStringLiteral("DTPfolddate"));
    LeaveLayout::PlaceField(upper, QStringLiteral("员工编号："), CmbCode, 0, 0);
    LeaveLayout::PlaceField(upper, QStringLiteral("员工姓名："), TxtName, 0, 1);
    LeaveLayout::PlaceField(upper, QStringLiteral("起始时间："), DTPmovedate, 1, 0);
    LeaveLayout::PlaceField(upper, QStringLiteral("终止时间："), DTPfolddate, 1, 1);

    QGroupBox *lower = LeaveLayout::NewReasonFrame(this, upper);
    TxtRemark = NewMemoBox(lower, QStringLiteral("TxtRemark"));
    LeaveLayout::PlaceReason(lower, QStringLiteral("原   因："), TxtRemark);

    useFields(FieldTable({{CmbCode, 0},
                          {TxtName, 1, TableField::Kind::Filled},
                          {DTPmovedate, 2},
                          {DTPfolddate, 3},
                          {TxtRemark, 4}}));
}

TaskWindow::Frame FrmModifyMove::frame() const
{
    return Frame{6015, 5325, true};
}
