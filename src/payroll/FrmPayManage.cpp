#include "payroll/FrmPayManage.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/Fields.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"

#include <QDateEdit>

namespace {

const QDate OpeningPayDate(2004, 12, 6);

EntrySettings PayManageSettings()
{
    EntrySettings settings;
    settings.title = QStringLiteral("工资管理");
    settings.table = QStringLiteral("员工工资");
    settings.recordset = &ModMain::Rs().PayManage;
    settings.lock = LockKind::Optimistic;
    settings.place = [](int mainWidth, int mainHeight) { return QPoint(mainWidth / 5, mainHeight / 20); };
    // "Any other" failure drops the new row as well, so that the next
    // confirmation does not fail on its account.
    settings.saveFailure.refusals = {
        {DbError::TypeMismatch, QStringLiteral("没选择编号或带 * 内容没填,若没有请输入 0 ")},
        {DbError::ValueRefused, QStringLiteral("编号不能为空")},
    };
    settings.confirm = {QStringLiteral("CmdOK"), QStringLiteral("确认(&O)"), 3960};
    settings.back = {QStringLiteral("CmdRetrun"), QStringLiteral("返回(&C)"), 5280};
    return settings;
}

CodePickerSettings PickerSettings()
{
    CodePickerSettings picker = CodePickerSettings::Employees(LockKind::Optimistic, ModMain::Rs().PayManageCodeList,
                                                              ModMain::Rs().PayManageCodeLookup, {});
    picker.typedCode = false;
    return picker;
}

} // namespace

FrmPayManage::FrmPayManage() : EntryScreen(PayManageSettings()), fields_(PayFields::Build(this, PickerSettings()))
{
    fields_.DTPicker1->setDate(OpeningPayDate);
    useFields(fields_.table());
}

TaskWindow::Frame FrmPayManage::frame() const
{
    return Frame{6615, 5280, true};
}

bool FrmPayManage::CheckFields()
{
    // Only what the store's refusal would tell wrongly is told here first.
    const QString problem = PayItemsProblem(fields_.itemTexts());
    if (problem.isEmpty())
        return true;
    ShowMessage(problem, QStringLiteral("输入错误"), MessageIcon::Information);
    return false;
}
