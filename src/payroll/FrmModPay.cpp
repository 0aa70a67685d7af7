#include "payroll/FrmModPay.h"

#include "platform/DbError.h"
#include "shell/ModMain.h"

namespace {

MaintenanceSettings ModPaySettings()
{
    MaintenanceSettings settings;
    settings.title = QStringLiteral("修改工资信息");
    settings.table = QStringLiteral("员工工资");
    settings.recordset = &ModMain::Rs().ModPay;
    settings.lock = LockKind::Pessimistic;
    settings.atLoad = MaintenanceSettings::AtLoad::Reopen;
    settings.place = [](int mainWidth, int mainHeight) { return QPoint(mainWidth / 5, mainHeight / 20); };
    MaintenanceSettings::ButtonRow &row = settings.buttons;
    row.edit = {QStringLiteral("CmdEdit"), QStringLiteral("编辑(&E)"), 1320};
    row.del = {QStringLiteral("CmdDel"), QStringLiteral("删除(&D)"), 2640};
    row.move = {QStringLiteral("CmdMove"), QStringLiteral("移动(&M)"), 3960};
    row.save = {QStringLiteral("CmdSave"), QStringLiteral("保存(&S)"), 0};
    row.back = {QStringLiteral("CmdRetrun"), QStringLiteral("返回(&C)"), 5280};
    row.topTwips = 4680;
    settings.savedText = QStringLiteral("数据已被保存");
    settings.saveFailure.refusals = {
        {DbError::TypeMismatch, QStringLiteral("没选择编号或带 * 内容没填,若没有请输入 0 ")},
        {DbError::ValueRefused, QStringLiteral("编号不能为空")},
    };
    // The refused change is dropped; the entries stay, and a further Save
    // writes them into the same row.
    settings.saveFailure.cancelAfterRefusal = true;
    settings.saveFailure.afterFailure = SaveFailurePolicy::AfterFailure::CancelAndKeepEditing;
    return settings;
}

// No list and no lookup: the picker shows the stored code and takes a
// typed one, which changes nothing else.
CodePickerSettings PickerSettings()
{
    return CodePickerSettings{};
}

} // namespace

FrmModPay::FrmModPay() : MaintenanceScreen(ModPaySettings()), fields_(PayFields::Build(this, PickerSettings()))
{
    useFields(fields_.table());
}

TaskWindow::Frame FrmModPay::frame() const
{
    return Frame{6615, 5295, true};
}
