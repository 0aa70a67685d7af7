#include "screens/QueryScreen.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/CodePicker.h"
#include "screens/Fields.h"
#include "screens/GridSource.h"
#include "screens/RecordGrid.h"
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

} // namespace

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
    grid_->setGeometry(Twips(layout.grid.x()), Twips(layout.grid.y()), Twips(layout.grid.width()),
                       Twips(layout.grid.height()));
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

void QueryScreen::useCriteria(const QueryCriteria &criteria)
{
    criteria_ = criteria;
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
    const int width = std::max(Twips(CountNumberWidth), needed);
    LblCount->resize(width, LblCount->height());
    countUnit_->move(std::max(Twips(settings_.layout.countUnitLeft), LblCount->x() + width), countUnit_->y());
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

CodeNameRow NewCodeNameRow(QWidget *frame, const QString &codeCaption, const QString &nameCaption,
                           const QueryCodeList &codes, int topTwips)
{
    CodeNameRow row;
    row.ChkCode = NewCriterionBox(frame, QStringLiteral("ChkCode"), codeCaption, 120, topTwips);
    row.ChkName = NewCriterionBox(frame, QStringLiteral("ChkName"), nameCaption, 3120, topTwips);
    row.TxtName = NewTextBox(frame, QStringLiteral("TxtName"));
    PlaceInput(row.TxtName, 4560, topTwips, InputWidth);

    CodePickerSettings picker;
    picker.listTable = codes.table;
    picker.listLock = LockKind::Pessimistic;
    picker.source = codes.keptForTheRun ? CodePickerSettings::Source::KeptForTheRun
                                        : CodePickerSettings::Source::ReopenedAtBind;
    picker.bindOnlyIfRows = true;
    picker.list = codes.list;
    picker.lookup = codes.lookup;
    picker.lookupTable = codes.table;
    picker.copies = {{1, row.TxtName}};
    picker.typedCode = false;
    row.CmbCode = new CodePicker(picker, frame);
    PlaceInput(row.CmbCode, 1560, topTwips, InputWidth);
    NewBar(frame, 3000, topTwips - 60, InputHeight + 120);
    frame->setTabOrder(row.ChkCode, row.CmbCode);
    frame->setTabOrder(row.CmbCode, row.ChkName);
    frame->setTabOrder(row.ChkName, row.TxtName);
    return row;
}

QGroupBox *NewCriteriaFrame(QWidget *window, int widthTwips, int frameBottom)
{
    auto *frame = new QGroupBox(window);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Twips(120), Twips(120), Twips(widthTwips - 240), Twips(frameBottom - 120));
    return frame;
}

QueryCriteria CodeNameCriteria(const CodeNameRow &who)
{
    QueryCriteria criteria;
    criteria.ChkCode = who.ChkCode;
    criteria.code = who.CmbCode;
    criteria.ChkName = who.ChkName;
    criteria.TxtName = who.TxtName;
    return criteria;
}

void AddDateRange(QueryCriteria &criteria, const DateRangeRow &dates, const QString &column)
{
    criteria.ChkDate = dates.ChkDate;
    criteria.dateColumn = column;
    criteria.DTPFromDate = dates.DTPFromDate;
    criteria.DTPToDate = dates.DTPToDate;
}

DateRangeRow NewDateRangeRow(QWidget *frame, const QString &boxName, const QString &caption, bool fromCaption,
                             const QDate &opening, int topTwips)
{
    DateRangeRow row;
    row.ChkDate = NewCriterionBox(frame, boxName, caption, 120, topTwips);
    if (fromCaption)
        NewCaption(frame, QStringLiteral("从"), 1320, topTwips, 240);
    row.DTPFromDate = NewDatePicker(frame, QStringLiteral("DTPFromDate"));
    row.DTPFromDate->setDate(opening);
    PlaceInput(row.DTPFromDate, 1560, topTwips, InputWidth);
    NewCaption(frame, QStringLiteral("到"), fromCaption ? 4320 : 3600, topTwips, 240);
    row.DTPToDate = NewDatePicker(frame, QStringLiteral("DTPToDate"));
    row.DTPToDate->setDate(opening);
    PlaceInput(row.DTPToDate, 4560, topTwips, InputWidth);
    return row;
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
