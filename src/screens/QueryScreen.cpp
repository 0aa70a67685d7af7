#include "screens/QueryScreen.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/CodePicker.h"
#include "screens/Fields.h"
#include "screens/GridSource.h"
#include "screens/RecordGrid.h"
#include "shell/DesignFit.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int ButtonWidth = 1215;
constexpr int ButtonHeight = 375;
constexpr int CountNumberWidth = 360;
constexpr int CriterionBoxWidth = 1440;
constexpr int InputHeight = 300;
constexpr int InputWidth = 1335;

QString Quote(const QString &column)
{
    return u'"' + column + u'"';
}

QString Trimmed(const QWidget *input)
{
    return FieldValue(input).toString().trimmed();
}

QLabel *CountLabel(QWidget *parent, const QString &name, const QString &text, int leftTwips, int topTwips)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(Twips(leftTwips), Twips(topTwips));
    label->adjustSize();
    return label;
}


QuerySettings SettingsOf(const QueryDesign &design)
{
    QuerySettings settings;
    settings.title = design.title;
    settings.table = design.table;
    settings.width = design.width;
    settings.height = design.height;
    settings.place = design.place;
    settings.close = {QStringLiteral("CmdClose"), QStringLiteral("关闭(&C)")};
    settings.gridName = design.gridName;
    settings.layout = LayoutUnderFrame(design.width, design.height, design.frameBottom);
    return settings;
}

// The code picker and the name box it fills, a bar between them. The picker
// lists the codes of the queried table's rows, one entry per row, bound at
// load only when the table has rows; its lookup copies the first such row's
// 员工姓名 into the name box.
void AddCodeNameRow(QWidget *frame, QueryCriteria &criteria, const QueryDesign &design, int topTwips)
{
    criteria.ChkCode = NewCriterionBox(frame, QStringLiteral("ChkCode"), design.codeCaption, 120, topTwips);
    criteria.ChkName = NewCriterionBox(frame, QStringLiteral("ChkName"), design.nameCaption, 3120, topTwips);
    criteria.TxtName = NewTextBox(frame, QStringLiteral("TxtName"));
    PlaceInput(criteria.TxtName, 4560, topTwips, InputWidth);

    CodePickerSettings picker;
    picker.listTable = design.table;
    picker.listLock = LockKind::Pessimistic;
    picker.source = design.codesKeptForTheRun ? CodePickerSettings::Source::KeptForTheRun
                                              : CodePickerSettings::Source::ReopenedAtBind;
    picker.bindOnlyIfRows = true;
    picker.list = design.codeList;
    picker.lookup = design.codeLookup;
    picker.lookupTable = design.table;
    picker.copies = {{1, criteria.TxtName}};
    picker.typedCode = false;
    auto *CmbCode = new CodePicker(picker, frame);
    criteria.code = CmbCode;
    PlaceInput(CmbCode, 1560, topTwips, InputWidth);
    NewBar(frame, 3000, topTwips - 60, InputHeight + 120);
    frame->setTabOrder(criteria.ChkCode, CmbCode);
    frame->setTabOrder(CmbCode, criteria.ChkName);
    frame->setTabOrder(criteria.ChkName, criteria.TxtName);
}

} // namespace

QueryScreen::QueryScreen(const QueryDesign &design, QWidget *parent) : QueryScreen(SettingsOf(design), parent)
{
    criteriaFrame_ = NewCriteriaFrame(this, design.width, design.frameBottom);
    AddCodeNameRow(criteriaFrame_, criteria_, design, 240);
    if (design.dates) {
        AddDateRange(criteriaFrame_, criteria_, *design.dates, 697);
        if (design.datesResetAfterQuery)
            criteria_.alsoReset = {criteria_.DTPFromDate, criteria_.DTPToDate};
    }
}

TaskWindow::Frame QueryScreen::frame() const
{
    return Frame{settings_.width, settings_.height, true};
}

QueryScreen::QueryScreen(QuerySettings settings, QWidget *parent) : TaskWindow(parent), settings_(std::move(settings))
{
    const QuerySettings::Layout &layout = settings_.layout;
    CountLabel(this, QStringLiteral("LblCountText"), QStringLiteral("当前查询记录共："), layout.countLeft,
               layout.countTop);
    LblCount = CountLabel(this, QStringLiteral("LblCount"), QString(), layout.countNumberLeft, layout.countTop);
    LblCount->resize(Twips(CountNumberWidth), LblCount->height());
    LblCount->setAlignment(Qt::AlignCenter);
    countUnit_ = CountLabel(this, QStringLiteral("LblCountUnit"), QStringLiteral("条"), layout.countUnitLeft,
                            layout.countTop);

    CmdQuery = newButton({QStringLiteral("CmdQuery"), QStringLiteral("查询(&Q)")}, layout.queryLeft);
    CmdQuery->setDefault(true);
    closeButton_ = newButton(settings_.close, layout.closeLeft);
    connect(CmdQuery, &QPushButton::clicked, this, &QueryScreen::CmdQuery_Click);
    connect(closeButton_, &QPushButton::clicked, this, &QueryScreen::CmdClose_Click);

    grid_ = new RecordGrid(this);
    grid_->setObjectName(settings_.gridName);
    grid_->keepPictureWhileHidden();
    grid_->setTableName(settings_.table);
    grid_->setGeometry(Twips(layout.grid.x()), Twips(layout.grid.y()), Twips(layout.grid.width()),
                       Twips(layout.grid.height()));
    setWindowTitle(settings_.title);
    setFont(QFont(QStringLiteral("宋体"), 9));
}

QPushButton *QueryScreen::newButton(const QuerySettings::Button &button, int leftTwips)
{
    auto *pushButton = new QPushButton(button.caption, this);
    pushButton->setObjectName(button.name);
    pushButton->setAutoDefault(false);
    pushButton->setGeometry(Twips(leftTwips), Twips(settings_.layout.buttonsTop), Twips(ButtonWidth),
                            Twips(ButtonHeight));
    return pushButton;
}

void QueryScreen::addGridCommand(const GridCommand &command)
{
    grid_->addCommand(command);
}

void QueryScreen::putButtonsLastInTabOrder()
{
    // The screen's own controls exist before the window's criteria; Tab goes
    // through the criteria first, then the two buttons and the grid.
    QWidget *previous = this;
    for (QWidget *next = nextInFocusChain(); next != this && isAncestorOf(next); next = next->nextInFocusChain())
        if (next->focusPolicy() != Qt::NoFocus && next != CmdQuery && next != closeButton_ && !grid_->isAncestorOf(next)
            && next != grid_)
            previous = next;
    for (QWidget *next : {static_cast<QWidget *>(CmdQuery), static_cast<QWidget *>(closeButton_),
                          static_cast<QWidget *>(grid_)}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

bool QueryScreen::load()
{
    putButtonsLastInTabOrder();
    const QPoint at = settings_.place(mainWidth(), mainHeight());
    place(at.x(), at.y());
    if (auto *picker = qobject_cast<CodePicker *>(criteria_.code)) {
        try {
            picker->BindCodeList();
        } catch (const DbError &error) {
            ReportFailure(error);
            return false;
        }
    }
    return true;
}

bool QueryScreen::anyTicked() const
{
    for (const QCheckBox *box : {criteria_.ChkCode, criteria_.ChkName, criteria_.ChkDate})
        if (box && box->isChecked())
            return true;
    return std::any_of(criteria_.equals.begin(), criteria_.equals.end(),
                       [](const QueryCriteria::Equals &equals) { return equals.box->isChecked(); });
}

RecordSource QueryScreen::resultSource() const
{
    if (!anyTicked())
        return RecordSource::Table(settings_.table);
    QStringList conditions;
    QVariantList values;
    for (const QueryCriteria::Equals &equals : criteria_.equals) {
        if (equals.box->isChecked()) {
            conditions << Quote(equals.column) + QStringLiteral(" = ?");
            values << Trimmed(equals.input);
        }
    }
    if (criteria_.ChkCode && criteria_.ChkCode->isChecked()) {
        conditions << Quote(QStringLiteral("员工编号")) + QStringLiteral(" = ?");
        values << Trimmed(criteria_.code);
    }
    if (criteria_.ChkName && criteria_.ChkName->isChecked()) {
        conditions << Quote(QStringLiteral("员工姓名")) + QStringLiteral(" = ?");
        values << Trimmed(criteria_.TxtName);
    }
    if (criteria_.ChkDate && criteria_.ChkDate->isChecked()) {
        if (criteria_.TxtYear) {
            conditions << Quote(QStringLiteral("年度")) + QStringLiteral(" = ?")
                       << Quote(QStringLiteral("月份")) + QStringLiteral(" = ?");
            values << Trimmed(criteria_.TxtYear) << Trimmed(criteria_.CmbMonth);
        } else {
            // Half-open on the day after the last, so a stored date-time on
            // the last day counts too; an index on the column serves both ends.
            const QDate from = criteria_.DTPFromDate->date();
            const QDate to = criteria_.DTPToDate->date();
            const QDate first = std::min(from, to);
            const QDate last = std::max(from, to);
            conditions << Quote(criteria_.dateColumn) + QStringLiteral(" >= ?")
                       << Quote(criteria_.dateColumn) + QStringLiteral(" < ?");
            values << first.toString(Qt::ISODate) << last.addDays(1).toString(Qt::ISODate);
        }
    }
    return RecordSource::Query(settings_.table, {}, conditions.join(QStringLiteral(" AND ")), values);
}

void QueryScreen::CmdQuery_Click()
{
    const bool filtered = anyTicked();
    try {
        const RecordSource source = resultSource();
        grid_->setSource(GridSource::Query(ModMain::DBConn(), source.table, source.where, source.parameters, {},
                                           settings_.newestFirst ? GridSource::Order::NewestFirst
                                                                 : GridSource::Order::Engine));
    } catch (const DbError &error) {
        ReportFailure(error);
        return;
    }
    showCount(grid_->model()->rowCount());
    if (filtered || !settings_.wholeTableKeepsInputs)
        resetInputs();
}

// The designed box holds three digits; a larger count widens it and moves
// "条" along, so the whole number shows.
void QueryScreen::showCount(int count)
{
    LblCount->setText(QString::number(count));
    const int needed = LblCount->fontMetrics().horizontalAdvance(LblCount->text()) + Twips(60);
    const int width = std::max(ShownLeft(this, Twips(CountNumberWidth)), needed);
    LblCount->resize(width, LblCount->height());
    countUnit_->move(std::max(ShownLeft(this, Twips(settings_.layout.countUnitLeft)), LblCount->x() + width),
                     countUnit_->y());
}

void QueryScreen::resetInputs()
{
    ClearValue(criteria_.code);
    if (criteria_.TxtName)
        ClearValue(criteria_.TxtName);
    for (QWidget *input : criteria_.alsoReset)
        ClearValue(input);
}

void QueryScreen::CmdClose_Click()
{
    unload();
}

QCheckBox *NewCriterionBox(QWidget *parent, const QString &name, const QString &caption, int leftTwips,
                           int topTwips)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(Twips(leftTwips), Twips(topTwips), Twips(CriterionBoxWidth), Twips(InputHeight));
    return box;
}

QLabel *NewCaption(QWidget *parent, const QString &text, int leftTwips, int topTwips, int widthTwips)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(Twips(leftTwips), Twips(topTwips), Twips(widthTwips), Twips(InputHeight));
    return label;
}

void PlaceInput(QWidget *input, int leftTwips, int topTwips, int widthTwips)
{
    input->setGeometry(Twips(leftTwips), Twips(topTwips), Twips(widthTwips), Twips(InputHeight));
}

void NewBar(QWidget *parent, int leftTwips, int topTwips, int heightTwips)
{
    auto *bar = new QFrame(parent);
    bar->setFrameShape(QFrame::VLine);
    bar->setFrameShadow(QFrame::Sunken);
    bar->setGeometry(Twips(leftTwips), Twips(topTwips), Twips(30), Twips(heightTwips));
}

void AddDateRange(QWidget *frame, QueryCriteria &criteria, const DateRangeRow &row, int topTwips)
{
    criteria.ChkDate = NewCriterionBox(frame, row.boxName, row.caption, 120, topTwips);
    criteria.dateColumn = row.column;
    if (row.fromCaption)
        NewCaption(frame, QStringLiteral("从"), 1320, topTwips, 240);
    criteria.DTPFromDate = NewDatePicker(frame, QStringLiteral("DTPFromDate"));
    criteria.DTPFromDate->setDate(row.opening);
    PlaceInput(criteria.DTPFromDate, 1560, topTwips, InputWidth);
    NewCaption(frame, QStringLiteral("到"), row.fromCaption ? 4320 : 3600, topTwips, 240);
    criteria.DTPToDate = NewDatePicker(frame, QStringLiteral("DTPToDate"));
    criteria.DTPToDate->setDate(row.opening);
    PlaceInput(criteria.DTPToDate, 4560, topTwips, InputWidth);
}

QGroupBox *NewCriteriaFrame(QWidget *window, int widthTwips, int frameBottom)
{
    auto *frame = new QGroupBox(window);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Twips(120), Twips(120), Twips(widthTwips - 240), Twips(frameBottom - 120));
    return frame;
}

QuerySettings::Layout LayoutUnderFrame(int widthTwips, int heightTwips, int frameBottom)
{
    QuerySettings::Layout layout;
    layout.buttonsTop = frameBottom + 120;
    layout.countTop = layout.buttonsTop + 120;
    layout.countLeft = 120;
    layout.countNumberLeft = 1800;
    layout.countUnitLeft = 2160;
    layout.queryLeft = widthTwips - 2655;
    layout.closeLeft = widthTwips - 1335;
    const int gridTop = layout.buttonsTop + ButtonHeight + 120;
    layout.grid = QRect(120, gridTop, widthTwips - 240, heightTwips - gridTop - 120);
    return layout;
}
