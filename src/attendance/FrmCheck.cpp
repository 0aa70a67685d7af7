#include "attendance/FrmCheck.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/CodePicker.h"
#include "screens/Fields.h"
#include "screens/LockableComboBox.h"
#include "shell/ModMain.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

constexpr int RowStep = 360;
constexpr int MemoHeight = 855;

MaintenanceSettings CheckSettings()
{
    MaintenanceSettings settings;
    settings.title = QStringLiteral("考勤统计");
    settings.table = QStringLiteral("考勤信息");
    settings.recordset = &ModMain::Rs().Check;
    settings.lock = LockKind::Optimistic;
    settings.atLoad = MaintenanceSettings::AtLoad::OpenIfClosed;
    settings.place = [](int mainWidth, int) { return QPoint(mainWidth / 5, 0); };
    settings.buttons = MaintenanceSettings::ButtonRow::Standard(5520);
    settings.saveFailure.refusals = {{DbError::TypeMismatch, QStringLiteral("没选择编号或带 * 内容没填,若没有请输入 0 ")}};
    settings.saveFailure.cancelAfterRefusal = true;
    settings.saveFailure.afterFailure = SaveFailurePolicy::AfterFailure::KeepEditing;
    return settings;
}

QStringList TwoDigits(int last)
{
    QStringList items;
    for (int n = 1; n <= last; ++n)
        items << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return items;
}

int Row(int row)
{
    return 240 + row * RowStep;
}

// The "*" right of a box that must not be left empty.
void MarkRequired(QWidget *page, QWidget *box)
{
    auto *star = new QLabel(QStringLiteral("*"), page);
    star->setObjectName(box->objectName() + QStringLiteral("Star"));
    star->move(box->geometry().right() + Twips(60), box->y());
    star->adjustSize();
}

} // namespace

FrmCheck::FrmCheck() : MaintenanceScreen(CheckSettings())
{
    SSTCheck = newTabStrip(QStringLiteral("SSTCheck"), {QStringLiteral("基本考勤"), QStringLiteral("其它考勤")});
    QWidget *basic = SSTCheck->widget(0);
    buildBasicTab(basic);
    buildOtherTab(SSTCheck->widget(1));
    addListTab(SSTCheck, QStringLiteral("考勤列表"), QStringLiteral("VSDataCheck"));
    addCountLine(basic, 240, 4200);
    auto *note = new QLabel(QStringLiteral("▲注意：基本考勤与其它考勤两标签内容保持完整"), basic);
    note->setObjectName(QStringLiteral("LblNote"));
    note->move(Twips(2280), Twips(4200));
    note->adjustSize();

    using Kind = TableField::Kind;
    // The four boxes the picker fills keep the last employee shown when the
    // window is cleared, until a code is chosen.
    useFields(FieldTable({{CmbCode, 0},
                          {TxtName, 1, Kind::KeptFilled},
                          {CmbSex, 2, Kind::KeptFilled},
                          {TxtTiltle, 3, Kind::KeptFilled},
                          {TxtBranch, 4, Kind::KeptFilled},
                          {CmbAllDate, 5},
                          {CmbPDate, 6},
                          {TxtYear, 7},
                          {CmbMonth, 8},
                          {DTPForDate, 9},
                          {DTPEndDate, 10},
                          {DTPForTime, 11},
                          {DTPEndTime, 12},
                          {CmbLeaveType, 13},
                          {TxtShenPi, 14},
                          {TxtLeaveReason, 15},
                          {TxtOtherDay, 16},
                          {TxtOtherReason, 17},
                          {TxtLate, 18},
                          {TxtOverTime, 19},
                          {TxtHlrdayDate, 20},
                          {TxtVacetion, 21},
                          {TxtKuangon, 22},
                          {TxtRemark, 23}}));
}

TaskWindow::Frame FrmCheck::frame() const
{
    return Frame{7230, 6105, false};
}

void FrmCheck::buildBasicTab(QWidget *page)
{
    TxtName = NewTextBox(page, QStringLiteral("TxtName"), 10);
    CmbSex = NewTextBox(page, QStringLiteral("CmbSex"));
    TxtTiltle = NewTextBox(page, QStringLiteral("TxtTiltle"));
    TxtBranch = NewTextBox(page, QStringLiteral("TxtBranch"));

    CmbCode = new CodePicker(CodePickerSettings::Employees(LockKind::Pessimistic, ModMain::Rs().CheckCodeList,
                                                           ModMain::Rs().CheckCodeLookup,
                                                           {{1, TxtName}, {2, CmbSex}, {18, TxtTiltle}, {16, TxtBranch}}),
                             page);

    CmbAllDate = NewComboBox(page, QStringLiteral("CmbAllDate"), TwoDigits(31));
    // The filled boxes exist before the picker that fills them; Tab goes as
    // the rows read: code, name, sex, title, department.
    setTabOrder(CmbCode, TxtName);
    setTabOrder(TxtName, CmbSex);
    setTabOrder(CmbSex, TxtTiltle);
    setTabOrder(TxtTiltle, TxtBranch);
    setTabOrder(TxtBranch, CmbAllDate);
    CmbPDate = NewComboBox(page, QStringLiteral("CmbPDate"), TwoDigits(31));
    TxtYear = NewTextBox(page, QStringLiteral("TxtYear"), 4);
    CmbMonth = NewComboBox(page, QStringLiteral("CmbMonth"), TwoDigits(12));
    DTPForDate = NewDatePicker(page, QStringLiteral("DTPForDate"));
    DTPEndDate = NewDatePicker(page, QStringLiteral("DTPEndDate"));
    DTPForTime = NewTimePicker(page, QStringLiteral("DTPForTime"));
    DTPEndTime = NewTimePicker(page, QStringLiteral("DTPEndTime"));
    CmbLeaveType = NewComboBox(page, QStringLiteral("CmbLeaveType"),
                               {QStringLiteral("事假"), QStringLiteral("病假"), QStringLiteral("婚假")});
    TxtShenPi = NewTextBox(page, QStringLiteral("TxtShenPi"), 10);
    TxtLeaveReason = NewMemoBox(page, QStringLiteral("TxtLeaveReason"));

    struct Placed {
        const char *label;
        QWidget *field;
    };
    const QList<std::pair<Placed, Placed>> rows{
        {{"员工编号：", CmbCode}, {"员工姓名：", TxtName}},
        {{"性    别：", CmbSex}, {"职    务：", TxtTiltle}},
        {{"所在部门：", TxtBranch}, {nullptr, nullptr}},
        {{"年    度：", TxtYear}, {"月    份：", CmbMonth}},
        {{"全勤天数：", CmbAllDate}, {"应出勤天数：", CmbPDate}},
        {{"起始日期：", DTPForDate}, {"截止日期：", DTPEndDate}},
        {{"起始时间：", DTPForTime}, {"截止时间：", DTPEndTime}},
        {{"请假类型：", CmbLeaveType}, {"审 批 人：", TxtShenPi}},
    };
    for (int row = 0; row < rows.size(); ++row) {
        const auto &[left, right] = rows[row];
        PlaceField(page, QString::fromUtf8(left.label), left.field, 240, 1320, Row(row), 1575);
        if (right.field)
            PlaceField(page, QString::fromUtf8(right.label), right.field, 3360, 4680, Row(row), 1695);
    }
    PlaceField(page, QStringLiteral("请假事由："), TxtLeaveReason, 240, 1320, Row(8), 5055, MemoHeight);
}

void FrmCheck::buildOtherTab(QWidget *page)
{
    TxtOtherDay = NewTextBox(page, QStringLiteral("TxtOtherDay"), 3);
    TxtOtherReason = NewMemoBox(page, QStringLiteral("TxtOtherReason"));
    TxtLate = NewTextBox(page, QStringLiteral("TxtLate"), 3);
    TxtOverTime = NewTextBox(page, QStringLiteral("TxtOverTime"), 3);
    TxtHlrdayDate = NewTextBox(page, QStringLiteral("TxtHlrdayDate"), 3);
    TxtVacetion = NewTextBox(page, QStringLiteral("TxtVacetion"), 3);
    TxtKuangon = NewTextBox(page, QStringLiteral("TxtKuangon"), 3);
    TxtRemark = NewMemoBox(page, QStringLiteral("TxtRemark"));

    constexpr int LeftField = 1800;
    constexpr int RightLabel = 3360;
    constexpr int RightField = 4920;
    constexpr int CountWidth = 1095;
    constexpr int AcrossWidth = 4575;
    PlaceField(page, QStringLiteral("其它假天数："), TxtOtherDay, 240, LeftField, Row(0), CountWidth);
    PlaceField(page, QStringLiteral("其它假说明："), TxtOtherReason, 240, LeftField, Row(1), AcrossWidth, 735);
    PlaceField(page, QStringLiteral("迟到早退次数："), TxtLate, 240, LeftField, 1440, CountWidth);
    PlaceField(page, QStringLiteral("延时加班小时："), TxtOverTime, RightLabel, RightField, 1440, CountWidth);
    PlaceField(page, QStringLiteral("休息日加班小时："), TxtHlrdayDate, 240, LeftField, 1800, CountWidth);
    PlaceField(page, QStringLiteral("休假日加班小时："), TxtVacetion, RightLabel, RightField, 1800, CountWidth);
    PlaceField(page, QStringLiteral("旷工次数："), TxtKuangon, 240, LeftField, 2160, CountWidth);
    PlaceField(page, QStringLiteral("备    注："), TxtRemark, 240, LeftField, 2520, AcrossWidth, 1095);
    for (QWidget *box : {TxtOtherDay, TxtLate, TxtOverTime, TxtHlrdayDate, TxtVacetion, TxtKuangon})
        MarkRequired(page, box);
}

bool FrmCheck::CheckFields()
{
    for (const QLineEdit *box : {TxtOtherDay, TxtLate, TxtHlrdayDate, TxtOverTime, TxtVacetion, TxtKuangon}) {
        if (box->text().trimmed().isEmpty()) {
            refuseEntries(QStringLiteral("带 * 不能为空,若没有请填数字 0"));
            return false;
        }
    }
    return true;
}

void FrmCheck::BindPickLists()
{
    CmbCode->BindCodeList();
}
