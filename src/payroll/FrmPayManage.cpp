#include "payroll/FrmPayManage.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/Fields.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"

#include <QDateEdit>
#include <QPushButton>

namespace {

const QDate OpeningPayDate(2004, 12, 6);

EntrySettings PayManageSettings()
{
    EntrySettings settings;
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
    return settings;
}

CodePickerSettings PickerSettings()
{
    CodePickerSettings picker;
    picker.listTable = QStringLiteral("员工档案");
    picker.listLock = LockKind::Optimistic;
    picker.source = CodePickerSettings::Source::KeptForTheRun;
    picker.list = &ModMain::Rs().PayManageCodeList;
    picker.lookup = &ModMain::Rs().PayManageCodeLookup;
    picker.lookupTable = QStringLiteral("员工档案");
    picker.typedCode = false;
    return picker;
}

} // namespace

FrmPayManage::FrmPayManage() : EntryScreen(PayManageSettings()), fields_(PayFields::Build(this, PickerSettings()))
{
    setWindowTitle(QStringLiteral("工资管理"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    fields_.DTPicker1->setDate(OpeningPayDate);

    CmdOK = newButton(QStringLiteral("CmdOK"), QStringLiteral("确认(&O)"), 3960);
    CmdRetrun = newButton(QStringLiteral("CmdRetrun"), QStringLiteral("返回(&C)"), 5280);
    CmdOK->setDefault(true);
    connect(CmdOK, &QPushButton::clicked, this, &FrmPayManage::CmdOK_Click);
    connect(CmdRetrun, &QPushButton::clicked, this, &FrmPayManage::CmdRetrun_Click);
}

TaskWindow::Frame FrmPayManage::frame() const
{
    return Frame{6615, 5280, true};
}

CodePicker *FrmPayManage::codePicker() const
{
    return fields_.CmbCode;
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

void FrmPayManage::SaveFields()
{
    const QList<QWidget *> columns = fields_.byPosition();
    for (int position = 0; position < columns.size(); ++position)
        recordset().setField(position, FieldValue(columns[position]));
}

void FrmPayManage::ClearFields()
{
    fields_.clear();
}

void FrmPayManage::CmdOK_Click()
{
    confirm();
}

void FrmPayManage::CmdRetrun_Click()
{
    unload();
}
