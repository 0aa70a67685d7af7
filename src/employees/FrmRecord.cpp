#include "employees/FrmRecord.h"

#include "book/Schema.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/BoundListModel.h"
#include "screens/Fields.h"
#include "screens/LockableComboBox.h"
#include "screens/RowSource.h"
#include "shell/ModMain.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

const QString Table = QStringLiteral("员工档案");
const QString Shift = QStringLiteral("排班");
constexpr int RowStep = 360;

MaintenanceSettings RecordSettings()
{
    MaintenanceSettings settings;
    settings.table = Table;
    settings.recordset = &ModMain::Rs().Record;
    settings.lock = LockKind::Optimistic;
    settings.atLoad = MaintenanceSettings::AtLoad::OpenIfClosed;
    settings.place = [](int mainWidth, int) { return QPoint(mainWidth / 5, 0); };
    settings.buttons = MaintenanceSettings::ButtonRow::Standard(5520);
    settings.saveFailure.refusals = {{DbError::ValueRefused,
                                      QStringLiteral("员工编号已存在,\r\n或性别、婚姻状况、部门、职称有空选项！")}};
    settings.saveFailure.cancelAfterRefusal = true;
    settings.saveFailure.afterFailure = SaveFailurePolicy::AfterFailure::CancelAndClose;
    return settings;
}

// The department and title lists stay open for the run; each Add brings
// them up to date when their table changed, and reads nothing otherwise.
void BindList(QComboBox *picker, BoundListModel *items, Recordset &rowSource, const QString &table,
              const QString &column)
{
    OpenRowSource(rowSource, table, ModMain::DBConn(), LockKind::Pessimistic);
    BindPicker(picker, items, ModMain::DBConn(), table, column);
}

} // namespace

FrmRecord::FrmRecord() : MaintenanceScreen(RecordSettings())
{
    setWindowTitle(QStringLiteral("员工档案"));
    setFont(QFont(QStringLiteral("宋体"), 9));

    SSTRecord = new QTabWidget(this);
    SSTRecord->setObjectName(QStringLiteral("SSTRecord"));
    SSTRecord->setGeometry(Twips(120), Twips(240), Twips(7005), Twips(5175));
    auto *basic = new QWidget;
    auto *work = new QWidget;
    SSTRecord->addTab(basic, QStringLiteral("基本信息"));
    SSTRecord->addTab(work, QStringLiteral("工作信息"));
    buildBasicTab(basic);
    buildWorkTab(work);
    addListTab(SSTRecord, QStringLiteral("信息列表"), QStringLiteral("VSDateRecord"));
    addCountLine(basic, 240, 4260);

    branchItems_ = new BoundListModel(this);
    titleItems_ = new BoundListModel(this);
    byPosition_ = {TxtCode,     TxtName,   CmbSex,    TxtPlace,        DTPBrithday,      TxtEdu,      TxtSubject,
                   TxtIDCard,   CmbMarrageState, TxtPolity, TxtTel,    TxtPostCode,      TxtEmail,    TxtAddress,
                   DTPInCompanyDate, DTPRiceDate, TxtBranch, DTPInBranchDate, TxtTiltle, DTPTitleDate, TxtForID,
                   TxtForTitle, TxtForUnit, DTPForInToWork, TxtWork, TxtBeiZhu};
}

TaskWindow::Frame FrmRecord::frame() const
{
    return Frame{7230, 6105, false};
}

void FrmRecord::buildBasicTab(QWidget *page)
{
    auto *frame = new QGroupBox(page);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Twips(180), Twips(240), Twips(6555), Twips(3900));

    TxtCode = NewTextBox(frame, QStringLiteral("TxtCode"), 10);
    TxtName = NewTextBox(frame, QStringLiteral("TxtName"), 10);
    CmbSex = NewComboBox(frame, QStringLiteral("CmbSex"), {QStringLiteral("男"), QStringLiteral("女")});
    TxtPlace = NewTextBox(frame, QStringLiteral("TxtPlace"), 20);
    DTPBrithday = NewDatePicker(frame, QStringLiteral("DTPBrithday"));
    TxtEdu = NewTextBox(frame, QStringLiteral("TxtEdu"), 10);
    TxtSubject = NewTextBox(frame, QStringLiteral("TxtSubject"), 20);
    TxtIDCard = NewTextBox(frame, QStringLiteral("TxtIDCard"), 18);
    CmbMarrageState =
        NewComboBox(frame, QStringLiteral("CmbMarrageState"), {QStringLiteral("已婚"), QStringLiteral("未婚")});
    TxtPolity = NewTextBox(frame, QStringLiteral("TxtPolity"), 20);
    const QList<std::pair<QString, QWidget *>> left{
        {QStringLiteral("员工编号："), TxtCode},   {QStringLiteral("员工姓名："), TxtName},
        {QStringLiteral("性    别："), CmbSex},    {QStringLiteral("籍    贯："), TxtPlace},
        {QStringLiteral("出生日期："), DTPBrithday}, {QStringLiteral("学    历："), TxtEdu},
        {QStringLiteral("专    业："), TxtSubject}, {QStringLiteral("身份证号："), TxtIDCard},
        {QStringLiteral("婚姻状况："), CmbMarrageState}, {QStringLiteral("政治面貌："), TxtPolity}};

    TxtTel = NewTextBox(frame, QStringLiteral("TxtTel"), 12);
    TxtPostCode = NewTextBox(frame, QStringLiteral("TxtPostCode"), 6);
    TxtEmail = NewTextBox(frame, QStringLiteral("TxtEmail"), 20);
    TxtAddress = NewTextBox(frame, QStringLiteral("TxtAddress"), 200);
    DTPInCompanyDate = NewDatePicker(frame, QStringLiteral("DTPInCompanyDate"));
    DTPRiceDate = NewDatePicker(frame, QStringLiteral("DTPRiceDate"));
    TxtBranch = NewBoundPicker(frame, QStringLiteral("TxtBranch"));
    DTPInBranchDate = NewDatePicker(frame, QStringLiteral("DTPInBranchDate"));
    TxtTiltle = NewBoundPicker(frame, QStringLiteral("TxtTiltle"));
    DTPTitleDate = NewDatePicker(frame, QStringLiteral("DTPTitleDate"));
    const QList<std::pair<QString, QWidget *>> right{
        {QStringLiteral("电话号码："), TxtTel},           {QStringLiteral("邮政编码："), TxtPostCode},
        {QStringLiteral("电子邮箱："), TxtEmail},         {QStringLiteral("家庭地址："), TxtAddress},
        {QStringLiteral("进入公司时间："), DTPInCompanyDate}, {QStringLiteral("起薪时间："), DTPRiceDate},
        {QStringLiteral("所在部门："), TxtBranch},        {QStringLiteral("调入部门时间："), DTPInBranchDate},
        {QStringLiteral("职    称："), TxtTiltle},        {QStringLiteral("职称时间："), DTPTitleDate}};

    for (int row = 0; row < left.size(); ++row)
        PlaceField(frame, left[row].first, left[row].second, 240, 1320, 180 + row * RowStep, 1575);
    for (int row = 0; row < right.size(); ++row)
        PlaceField(frame, right[row].first, right[row].second, 3120, 4560, 180 + row * RowStep, 1695);
}

void FrmRecord::buildWorkTab(QWidget *page)
{
    TxtForID = NewTextBox(page, QStringLiteral("TxtForID"), 20);
    TxtForTitle = NewTextBox(page, QStringLiteral("TxtForTitle"), 20);
    DTPForInToWork = NewDatePicker(page, QStringLiteral("DTPForInToWork"));
    comPb = NewComboBox(page, QStringLiteral("comPb"),
                        {QStringLiteral("上午"), QStringLiteral("下午"), QStringLiteral("全天"), QStringLiteral("夜班")});
    TxtForUnit = NewTextBox(page, QStringLiteral("TxtForUnit"), 40);
    TxtWork = NewMemoBox(page, QStringLiteral("TxtWork"));
    TxtBeiZhu = NewMemoBox(page, QStringLiteral("TxtBeiZhu"));

    PlaceField(page, QStringLiteral("原身份："), TxtForID, 240, 1560, 240, 1575);
    PlaceField(page, QStringLiteral("原职务："), TxtForTitle, 3360, 4680, 240, 1695);
    PlaceField(page, QStringLiteral("参加工作时间："), DTPForInToWork, 3360, 4680, 600, 1695);
    PlaceField(page, QStringLiteral("排班信息:"), comPb, 240, 1560, 960, 1575);
    PlaceField(page, QStringLiteral("原来工作单位："), TxtForUnit, 240, 1560, 1320, 4575);
    PlaceField(page, QStringLiteral("工作经验："), TxtWork, 240, 1560, 1680, 4575, 735);
    PlaceField(page, QStringLiteral("其它备注："), TxtBeiZhu, 240, 1560, 2535, 4575, 1095);
}

QList<QWidget *> FrmRecord::allFields() const
{
    return byPosition_ + QList<QWidget *>{comPb};
}

void FrmRecord::ShowRecord()
{
    Recordset &rs = recordset();
    for (int position = 0; position < byPosition_.size(); ++position)
        ShowValue(byPosition_[position], rs.field(position));
    ShowValue(comPb, rs.field(Shift));
}

void FrmRecord::ClearFields()
{
    for (QWidget *field : allFields())
        ClearValue(field);
}

void FrmRecord::UnlockFields()
{
    for (QWidget *field : allFields())
        SetReadOnly(field, false);
}

void FrmRecord::LockFields()
{
    for (QWidget *field : allFields())
        SetReadOnly(field, true);
}

void FrmRecord::SaveFields()
{
    Recordset &rs = recordset();
    static const int notes = ColumnPosition(Table, QStringLiteral("其它备注"));
    for (int position = 0; position < notes; ++position)
        rs.setField(position, FieldValue(byPosition_[position]));
    rs.setField(Shift, FieldValue(comPb));
    rs.setField(notes, FieldValue(TxtBeiZhu));
}

bool FrmRecord::CheckFields()
{
    if (!TxtForID->text().trimmed().isEmpty())
        return true;
    refuseEntries(QStringLiteral("原身份不能为空"));
    return false;
}

void FrmRecord::BindPickLists()
{
    BindList(TxtBranch, branchItems_, ModMain::Rs().RecordDeptList, QStringLiteral("部门管理"),
             QStringLiteral("部门名称"));
    BindList(TxtTiltle, titleItems_, ModMain::Rs().RecordTitleList, QStringLiteral("员工职务"),
             QStringLiteral("员工职务"));
}
