#include "evaluation/FrmWorkComment.h"

#include "platform/Platform.h"
#include "screens/CodePicker.h"
#include "screens/Fields.h"
#include "shell/ModMain.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

constexpr int MemoHeight = 855;
constexpr int LeftLabel = 240;
constexpr int LeftField = 1320;
constexpr int LeftWidth = 1935;
constexpr int RightLabel = 3480;
constexpr int RightField = 4560;
constexpr int RightWidth = 2205;

MaintenanceSettings CommentSettings()
{
    MaintenanceSettings settings;
    settings.title = QStringLiteral("员工评价");
    settings.table = QStringLiteral("员工评价");
    settings.recordset = &ModMain::Rs().Comment;
    settings.lock = LockKind::Optimistic;
    settings.atLoad = MaintenanceSettings::AtLoad::Reopen;
    settings.place = [](int mainWidth, int) { return QPoint(mainWidth / 5, Twips(200)); };
    settings.buttons = MaintenanceSettings::ButtonRow::Standard(5160);
    // Nothing in this table refuses a value; any failure to store is told
    // as the engine gives it, and the entries stay to be saved again.
    settings.saveFailure.afterFailure = SaveFailurePolicy::AfterFailure::KeepEditing;
    return settings;
}

} // namespace

FrmWorkComment::FrmWorkComment() : MaintenanceScreen(CommentSettings())
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Twips(120), Twips(120), Twips(6975), Twips(4935));

    TxtName = NewTextBox(frame, QStringLiteral("TxtName"));
    TxtBranch = NewTextBox(frame, QStringLiteral("TxtBranch"));
    CmbCode = new CodePicker(CodePickerSettings::Employees(LockKind::Pessimistic, ModMain::Rs().CommentCodeList,
                                                           ModMain::Rs().CommentCodeLookup, {{1, TxtName}, {16, TxtBranch}}),
                             frame);
    DTPDate = NewDatePicker(frame, QStringLiteral("DTPDate"));
    TxtWork = NewMemoBox(frame, QStringLiteral("TxtWork"));
    TxtWorkremark = NewMemoBox(frame, QStringLiteral("TxtWorkremark"));
    TxtMien = NewMemoBox(frame, QStringLiteral("TxtMien"));
    TxtMienremark = NewMemoBox(frame, QStringLiteral("TxtMienremark"));
    TxtLevel = NewMemoBox(frame, QStringLiteral("TxtLevel"));
    TxtLevelremark = NewMemoBox(frame, QStringLiteral("TxtLevelremark"));
    TxtBeiZhu = NewMemoBox(frame, QStringLiteral("TxtBeiZhu"));
    // The filled boxes exist before the picker that fills them; Tab goes as
    // the rows read: code, name, department, date.
    setTabOrder(CmbCode, TxtName);
    setTabOrder(TxtName, TxtBranch);
    setTabOrder(TxtBranch, DTPDate);

    PlaceField(frame, QStringLiteral("员工编号："), CmbCode, LeftLabel, LeftField, 240, LeftWidth);
    PlaceField(frame, QStringLiteral("员工姓名："), TxtName, RightLabel, RightField, 240, RightWidth);
    PlaceField(frame, QStringLiteral("所在部门："), TxtBranch, LeftLabel, LeftField, 600, LeftWidth);
    PlaceField(frame, QStringLiteral("评价日期："), DTPDate, RightLabel, RightField, 600, RightWidth);
    const QList<std::tuple<const char *, QPlainTextEdit *, const char *, QPlainTextEdit *>> judgements{
        {"工作业绩：", TxtWork, "业绩说明：", TxtWorkremark},
        {"工作态度：", TxtMien, "态度说明：", TxtMienremark},
        {"工作水平：", TxtLevel, "水平说明：", TxtLevelremark},
    };
    for (int row = 0; row < judgements.size(); ++row) {
        const auto &[label, judgement, remarkLabel, remark] = judgements[row];
        const int top = 960 + row * (MemoHeight + 105);
        PlaceField(frame, QString::fromUtf8(label), judgement, LeftLabel, LeftField, top, LeftWidth, MemoHeight);
        PlaceField(frame, QString::fromUtf8(remarkLabel), remark, RightLabel, RightField, top, RightWidth, MemoHeight);
    }
    PlaceField(frame, QStringLiteral("其它备注："), TxtBeiZhu, LeftLabel, LeftField, 3840,
               RightField + RightWidth - LeftField, MemoHeight);

    using Kind = TableField::Kind;
    useFields(FieldTable({{CmbCode, 0},
                          {TxtName, 1, Kind::Filled},
                          {TxtBranch, 2, Kind::Filled},
                          {DTPDate, 3},
                          {TxtWork, 4},
                          {TxtWorkremark, 5},
                          {TxtMien, 6},
                          {TxtMienremark, 7},
                          {TxtLevel, 8},
                          {TxtLevelremark, 9},
                          {TxtBeiZhu, 10}}));
}

TaskWindow::Frame FrmWorkComment::frame() const
{
    return Frame{7230, 5745, false};
}

bool FrmWorkComment::CheckFields()
{
    if (!CmbCode->code().trimmed().isEmpty())
        return true;
    refuseEntries(QStringLiteral("员工编号不能为空"));
    CmbCode->setFocus();
    return false;
}

void FrmWorkComment::BindPickLists()
{
    CmbCode->BindCodeList();
}
