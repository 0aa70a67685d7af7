#include "leave/FrmMoveInfo.h"

#include "leave/LeaveLayout.h"
#include "screens/CodePicker.h"
#include "screens/Fields.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QDate OpeningDate(2004, 11, 25);

EntrySettings MoveInfoSettings()
{
    EntrySettings settings;
    settings.title = QStringLiteral("员工请假信息");
    settings.table = QStringLiteral("请假信息");
    settings.recordset = &ModMain::Rs().MoveInfo;
    settings.lock = LockKind::Optimistic;
    settings.place = [](int mainWidth, int mainHeight) { return QPoint(mainWidth / 4, mainHeight / 20); };
    settings.confirm = {QStringLiteral("cmdOK"), QStringLiteral("确认(&O)"), 3240};
    settings.back = {QStringLiteral("cmdcancel"), QStringLiteral("返回(&C)"), 4680};
    return settings;
}

} // namespace

FrmMoveInfo::FrmMoveInfo() : EntryScreen(MoveInfoSettings())
{
    QGroupBox *upper = LeaveLayout::NewUpperFrame(this, 3);
    TxtName = NewTextBox(upper, QStringLiteral("TxtName"));
    TxtBranch = NewTextBox(upper, QStringLiteral("TxtBranch"));
    TxtForTitle = NewTextBox(upper, QStringLiteral("TxtForTitle"));
    CodePickerSettings picker = CodePickerSettings::Employees(
        LockKind::Optimistic, ModMain::Rs().MoveInfoCodeList, ModMain::Rs().MoveInfoCodeLookup,
        {{1, TxtName}, {16, TxtBranch}, {18, TxtForTitle}});
    picker.typedCode = false;
    CmbCode = new CodePicker(picker, upper);
    DTPmovedate = NewDatePicker(upper, QStringLiteral("DTPmovedate"));
    DTPfolddate = NewDatePicker(upper, QStringLiteral("DTPfolddate"));
    LeaveLayout::PlaceField(upper, QStringLiteral("员工编号："), CmbCode, 0, 0);
    LeaveLayout::PlaceField(upper, QStringLiteral("员工姓名："), TxtName, 0, 1);
    LeaveLayout::PlaceField(upper, QStringLiteral("部门名称："), TxtBranch, 1, 0);
    LeaveLayout::PlaceField(upper, QStringLiteral("职务："), TxtForTitle, 1, 1);
    LeaveLayout::PlaceField(upper, QStringLiteral("起始时间："), DTPmovedate, 2, 0);
    LeaveLayout::PlaceField(upper, QStringLiteral("终止时间："), DTPfolddate, 2, 1);
    // The code comes first when tabbing, then the boxes it fills.
    QWidget *previous = CmbCode;
    for (QWidget *next : {static_cast<QWidget *>(TxtName), static_cast<QWidget *>(TxtBranch),
                          static_cast<QWidget *>(TxtForTitle), static_cast<QWidget *>(DTPmovedate)}) {
        setTabOrder(previous, next);
        previous = next;
    }

    // Both dates start at the layout's date at every opening.
    DTPmovedate->setDate(OpeningDate);
    DTPfolddate->setDate(OpeningDate);

    QGroupBox *lower = LeaveLayout::NewReasonFrame(this, upper);
    TxtRemark = NewMemoBox(lower, QStringLiteral("TxtRemark"));
    LeaveLayout::PlaceReason(lower, QStringLiteral("原    因："), TxtRemark);

    using Kind = TableField::Kind;
    useFields(FieldTable({{CmbCode, 0},
                          {TxtName, 1, Kind::Filled},
                          {TxtBranch, -1, Kind::Unstored},
                          {TxtForTitle, -1, Kind::Unstored},
                          {DTPmovedate, 2},
                          {DTPfolddate, 3},
                          {TxtRemark, 4}}));
}

TaskWindow::Frame FrmMoveInfo::frame() const
{
    return Frame{6060, 5355, true};
}

bool FrmMoveInfo::CheckFields()
{
    // A code of blanks is a code: only the empty text is refused.
    if (!CmbCode->code().isEmpty())
        return true;
    ShowMessage(QStringLiteral("员工编号不能为空"), QStringLiteral("验证失败"));
    return false;
}
