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
#include <QPushButton>

namespace {

const QDate OpeningDate(2004, 11, 25);

EntrySettings MoveInfoSettings()
{
    EntrySettings settings;
    settings.table = QStringLiteral("请假信息");
    settings.recordset = &ModMain::Rs().MoveInfo;
    settings.lock = LockKind::Optimistic;
    settings.place = [](int mainWidth, int mainHeight) { return QPoint(mainWidth / 4, mainHeight / 20); };
    return settings;
}

} // namespace

FrmMoveInfo::FrmMoveInfo() : EntryScreen(MoveInfoSettings())
{
    setWindowTitle(QStringLiteral("员工请假信息"));
    setFont(QFont(QStringLiteral("宋体"), 9));

    QGroupBox *upper = LeaveLayout::NewUpperFrame(this, 3);
    TxtName = NewTextBox(upper, QStringLiteral("TxtName"));
    TxtBranch = NewTextBox(upper, QStringLiteral("TxtBranch"));
    TxtForTitle = NewTextBox(upper, QStringLiteral("TxtForTitle"));
    CodePickerSettings picker;
    picker.listTable = QStringLiteral("员工档案");
    picker.listLock = LockKind::Optimistic;
    picker.source = CodePickerSettings::Source::KeptForTheRun;
    picker.list = &ModMain::Rs().MoveInfoCodeList;
    picker.lookup = &ModMain::Rs().MoveInfoCodeLookup;
    picker.lookupTable = QStringLiteral("员工档案");
    picker.copies = {{1, TxtName}, {16, TxtBranch}, {18, TxtForTitle}};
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

    cmdOK = newButton(QStringLiteral("cmdOK"), QStringLiteral("确认(&O)"), 3240);
    cmdcancel = newButton(QStringLiteral("cmdcancel"), QStringLiteral("返回(&C)"), 4680);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &FrmMoveInfo::cmdOK_Click);
    connect(cmdcancel, &QPushButton::clicked, this, &FrmMoveInfo::cmdcancel_Click);
}

TaskWindow::Frame FrmMoveInfo::frame() const
{
    return Frame{6060, 5355, true};
}

CodePicker *FrmMoveInfo::codePicker() const
{
    return CmbCode;
}

bool FrmMoveInfo::CheckFields()
{
    // A code of blanks is a code: only the empty text is refused.
    if (!CmbCode->code().isEmpty())
        return true;
    ShowMessage(QStringLiteral("员工编号不能为空"), QStringLiteral("验证失败"));
    return false;
}

void FrmMoveInfo::SaveFields()
{
    const QList<QWidget *> columns{CmbCode, TxtName, DTPmovedate, DTPfolddate, TxtRemark};
    for (int position = 0; position < columns.size(); ++position)
        recordset().setField(position, FieldValue(columns[position]));
}

void FrmMoveInfo::ClearFields()
{
    for (QWidget *field : QList<QWidget *>{CmbCode, TxtName, TxtBranch, TxtForTitle, TxtRemark, DTPmovedate,
                                           DTPfolddate})
        ClearValue(field);
}

void FrmMoveInfo::cmdOK_Click()
{
    confirm();
}

void FrmMoveInfo::cmdcancel_Click()
{
    unload();
}
