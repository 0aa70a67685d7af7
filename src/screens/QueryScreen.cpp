/*
 * Builds a query window from a design read from a resource file, turns its criteria into a SQL
 * condition, and shows the matching rows in a grid. The constructor makes the controls and records
 * each criterion's box, inputs and inputs to reset in built_, which runs parallel to
 * design_.criteria by index. load() then settles the Tab order, runs the opening query where the
 * design asks for one, places the window and binds the code pickers. Each query goes through
 * runQuery(), which collects the condition and its values, fills the grid, updates the count and
 * clears the inputs marked for it.
 */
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

// These sizes are in twips, like the design's own; Twips() converts them where a control is
// placed.
constexpr QSize ButtonSize(1215, 375);
constexpr int CountNumberWidth = 360;
constexpr int CriterionBoxWidth = 1440;
constexpr int InputHeight = 300;
constexpr int DayPickerWidth = 1335;

using Criterion = QueryDesign::Criterion;

// Column names go into the SQL text as quoted identifiers, while the values compared with them are
// bound through "?" placeholders.
QString Quote(const QString &column)
{
    return u'"' + column + u'"';
}

QString Trimmed(const QWidget *input)
{
    return FieldValue(input).toString().trimmed();
}

// The label is sized to its text in the font it has now, so a label made with empty text needs a
// width from its caller.
QLabel *CountLabel(QWidget *parent, const QString &name, const QString &text, int leftTwips, int topTwips)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(Twips(leftTwips), Twips(topTwips));
    label->adjustSize();
    return label;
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

// Without a bar in the design nothing is made, so callers pass the optional on unchecked.
void NewBar(QWidget *parent, const std::optional<QueryDesign::Bar> &bar)
{
    if (!bar)
        return;
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(Twips(bar->left), Twips(bar->top), Twips(30), Twips(bar->height));
}

QComboBox *NewList(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    return list;
}

// Gives "01" to "12". The leading zero matters because condition() binds the chosen text as it
// stands, so March is compared as "03".
QStringList Months()
{
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months << QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    return months;
}

// The box, then "从" (where asked) and the From picker, "到" and the To
// picker, both showing the opening day.
QList<QWidget *> AddDayRange(QWidget *parent, const Criterion &criterion)
{
    // A day range takes its row from its check box, so a criterion of this kind must have one; the
    // horizontal places are fixed here.
    const int top = criterion.box->at.y();
    const QDate opening = criterion.opening.value_or(Today());
    if (criterion.fromCaption)
        NewCaption(parent, QStringLiteral("从"), 1320, top, 240);
    QDateEdit *from = NewDatePicker(parent, QStringLiteral("DTPFromDate"));
    from->setDate(opening);
    PlaceInput(from, 1560, top, DayPickerWidth);
    NewCaption(parent, QStringLiteral("到"), criterion.fromCaption ? 4320 : 3600, top, 240);
    QDateEdit *to = NewDatePicker(parent, QStringLiteral("DTPToDate"));
    to->setDate(opening);
    PlaceInput(to, 4560, top, DayPickerWidth);
    // The order counts: condition() reads the first as the From picker and the second as the To
    // picker, and casts both to QDateEdit.
    return {from, to};
}

// "年度：" and a four-digit year box, the bar, "月份：" and the twelve months,
// none chosen at opening.
QList<QWidget *> AddYearMonth(QWidget *parent, const Criterion &criterion)
{
    const int top = criterion.box->at.y();
    NewCaption(parent, QStringLiteral("年度："), 1560, top, 600);
    QLineEdit *year = NewTextBox(parent, QStringLiteral("TxtYear"), 4);
    PlaceInput(year, 2160, top, 735);
    NewBar(parent, criterion.bar);
    NewCaption(parent, QStringLiteral("月份："), 3120, top, 600);
    QComboBox *month = NewList(parent, QStringLiteral("CmbMonth"), Months());
    // A combo box filled with items would otherwise open on the first, "01".
    month->setCurrentIndex(-1);
    PlaceInput(month, 3720, top, 735);
    // The year must come first: it is paired with columns[0] and the month with columns[1], and
    // the reset after a query takes just the first input.
    return {year, month};
}

} // namespace

// The design is read before any control is made, so a QueryDesignError leaves the constructor with
// no half-built criteria.
QueryScreen::QueryScreen(const QString &designFile, QWidget *parent)
    : TaskWindow(parent), design_(ReadQueryDesign(designFile))
{
    // Criteria that stand in the window itself come before its buttons and
    // grid, in its font; a frame of criteria comes after them.
    if (!design_.frame) {
        setFont(QFont(QStringLiteral("宋体"), 9));
        buildCriteria(this);
    }
    const QueryDesign::Layout &layout = design_.layout;
    if (const std::optional<QueryDesign::CountLine> &count = layout.count) {
        CountLabel(this, QStringLiteral("LblCountText"), QStringLiteral("当前查询记录共："), count->left, count->top);
        LblCount = CountLabel(this, QStringLiteral("LblCount"), QString(), count->numberLeft, count->top);
        // Made without text, the label has no useful width of its own; it gets the designed one
        // here and keeps the height of a text line.
        LblCount->resize(Twips(CountNumberWidth), LblCount->height());
        LblCount->setAlignment(Qt::AlignCenter);
        countUnit_ = CountLabel(this, QStringLiteral("LblCountUnit"), QStringLiteral("条"), count->unitLeft, count->top);
    }

    CmdQuery = newButton({QStringLiteral("CmdQuery"), QStringLiteral("查询(&Q)")}, layout.queryLeft);
    CmdQuery->setDefault(true);
    closeButton_ = newButton(design_.close, layout.closeLeft);
    connect(CmdQuery, &QPushButton::clicked, this, &QueryScreen::CmdQuery_Click);
    connect(closeButton_, &QPushButton::clicked, this, &QueryScreen::CmdClose_Click);

    grid_ = new RecordGrid(this);
    grid_->setObjectName(design_.gridName);
    grid_->keepPictureWhileHidden();
    // A grid empty until the first query offers the table's headings for
    // export meanwhile; one filled at load has its rows from the start.
    if (!design_.queryAtLoad)
        grid_->setTableName(design_.table);
    grid_->setGeometry(Twips(layout.grid.x()), Twips(layout.grid.y()), Twips(layout.grid.width()),
                       Twips(layout.grid.height()));
    setWindowTitle(design_.title);
    setFont(QFont(QStringLiteral("宋体"), 9));

    // Made last, the framed criteria follow the buttons and the grid in the focus chain until
    // load() calls putButtonsLastInTabOrder().
    if (const std::optional<QRect> &frame = design_.frame) {
        auto *Frame1 = new QGroupBox(this);
        Frame1->setObjectName(QStringLiteral("Frame1"));
        Frame1->setGeometry(Twips(frame->x()), Twips(frame->y()), Twips(frame->width()), Twips(frame->height()));
        buildCriteria(Frame1);
    }
}

// Each criterion's box (or label), then its inputs, in the design's order.
// A code picker copies into a text box of a later criterion, so it is made once
// that box exists, and Tab is then put back into the design's order.
void QueryScreen::buildCriteria(QWidget *parent)
{
    // Sized in full before the loop, so the reference held to one entry stays valid while
    // buildInput() writes to entries by index.
    built_.resize(design_.criteria.size());
    QList<int> waiting;
    for (int index = 0; index < design_.criteria.size(); ++index) {
        const Criterion &criterion = design_.criteria[index];
        Built &built = built_[index];
        if (const std::optional<QueryDesign::Caption> &box = criterion.box) {
            built.box = new QCheckBox(box->caption, parent);
            built.box->setObjectName(box->name);
            built.box->setGeometry(Twips(box->at.x()), Twips(box->at.y()), Twips(CriterionBoxWidth),
                                   Twips(InputHeight));
        }
        switch (criterion.compare) {
        case Criterion::Compare::Equals:
            // An input that copies nowhere can be made at once; a code picker with copies waits
            // until the controls it fills exist.
            if (criterion.input.copies.isEmpty())
                buildInput(parent, index);
            else
                waiting << index;
            break;
        case Criterion::Compare::DayRange:
            built.inputs = AddDayRange(parent, criterion);
            break;
        case Criterion::Compare::YearMonth:
            built.inputs = AddYearMonth(parent, criterion);
            break;
        }
        // Both pickers of a day range are reset, but of a year and month just the year. The input
        // of an Equals criterion may not be made yet, so buildInput() records its reset itself.
        if (criterion.resetAfterQuery && criterion.compare != Criterion::Compare::Equals)
            built.reset = criterion.compare == Criterion::Compare::YearMonth ? built.inputs.mid(0, 1) : built.inputs;

        // The waiting pickers are tried again after each criterion. With a picker in criterion 0
        // that copies into a text box of criterion 2, the passes after 0 and 1 skip it and the
        // pass after 2 builds it. Targets are found by object name under the same parent, so each
        // copy must name a control made there.
        for (auto next = waiting.begin(); next != waiting.end();) {
            const bool ready = std::all_of(
                design_.criteria[*next].input.copies.begin(), design_.criteria[*next].input.copies.end(),
                [parent](const auto &copy) { return parent->findChild<QWidget *>(copy.second) != nullptr; });
            if (!ready) {
                ++next;
                continue;
            }
            buildInput(parent, *next);
            // The picker was created after the controls of later criteria, so it stands behind
            // them in the focus chain. Relinking from its criterion up to the current one gives,
            // for example, box 0, picker, box 1, text 1. A criterion without a box contributes a
            // null, which is passed over while `previous` keeps the last real control.
            QWidget *previous = nullptr;
            for (int inOrder = *next; inOrder <= index; ++inOrder)
                for (QWidget *control : QList<QWidget *>{built_[inOrder].box} + built_[inOrder].inputs) {
                    if (previous && control)
                        parent->setTabOrder(previous, control);
                    previous = control ? control : previous;
                }
            next = waiting.erase(next);
        }
    }
}

// Makes the label, input and bar of one Equals criterion and enters the input in built_. For a
// picker with copies, buildCriteria() calls it once the target controls exist.
void QueryScreen::buildInput(QWidget *parent, int index)
{
    const Criterion &criterion = design_.criteria[index];
    const QueryDesign::Input &design = criterion.input;
    if (const std::optional<QueryDesign::Caption> &label = criterion.label) {
        auto *caption = new QLabel(label->caption, parent);
        caption->setObjectName(label->name);
        caption->setGeometry(Twips(label->at.x()), Twips(label->at.y()), Twips(label->width), Twips(InputHeight));
    }
    QWidget *input = nullptr;
    switch (design.kind) {
    case QueryDesign::Input::Kind::Text:
        input = NewTextBox(parent, design.name, design.limit);
        break;
    case QueryDesign::Input::Kind::List:
        input = NewList(parent, design.name, design.items);
        break;
    case QueryDesign::Input::Kind::ComboBox:
        input = NewComboBox(parent, design.name, design.items);
        break;
    case QueryDesign::Input::Kind::CodePicker: {
        // The picker lists the codes of the queried table's rows, one entry
        // per row, bound at load only when the table has rows; its lookup
        // copies from the first such row.
        CodePickerSettings picker;
        picker.listTable = design_.table;
        picker.listLock = LockKind::Pessimistic;
        picker.source = design.listKept ? CodePickerSettings::Source::KeptForTheRun
                                        : CodePickerSettings::Source::ReopenedAtBind;
        picker.bindOnlyIfRows = true;
        picker.list = design.list;
        picker.lookup = design.lookup;
        picker.lookupTable = design_.table;
        // The lookups find their controls because buildCriteria() held this picker back until each
        // target existed.
        for (const auto &[position, into] : design.copies)
            picker.copies.append({position, parent->findChild<QWidget *>(into)});
        picker.typedCode = false;
        auto *CmbCode = new CodePicker(picker, parent);
        // Kept so that load() can bind the code lists; here the picker is just created and
        // configured.
        pickers_ << CmbCode;
        input = CmbCode;
        break;
    }
    }
    // A `current` text that is not among the items gives index -1, which leaves nothing chosen.
    if (auto *combo = qobject_cast<QComboBox *>(input); combo && !design.current.isEmpty())
        combo->setCurrentIndex(combo->findText(design.current));
    input->setObjectName(design.name);
    PlaceInput(input, design.at.x(), design.at.y(), design.width);
    // As the label's buddy, the input receives the focus when a mnemonic in the caption is
    // pressed.
    if (criterion.label)
        parent->findChild<QLabel *>(criterion.label->name)->setBuddy(input);
    NewBar(parent, criterion.bar);
    built_[index].inputs = {input};
    if (criterion.resetAfterQuery)
        built_[index].reset = {input};
}

TaskWindow::Frame QueryScreen::frame() const
{
    return Frame{design_.size.width(), design_.size.height(), true};
}

QPushButton *QueryScreen::newButton(const QueryDesign::Button &button, int leftTwips)
{
    auto *pushButton = new QPushButton(button.caption, this);
    pushButton->setObjectName(button.name);
    // Keeps a focused button from taking over as the default, a role the constructor gives to
    // CmdQuery.
    pushButton->setAutoDefault(false);
    pushButton->setGeometry(Twips(leftTwips), Twips(design_.layout.buttonsTop), Twips(ButtonSize.width()),
                            Twips(ButtonSize.height()));
    return pushButton;
}

void QueryScreen::addGridCommand(const GridCommand &command)
{
    grid_->addCommand(command);
}

// Must run after all controls are made, which is why load() calls it and not the constructor.
void QueryScreen::putButtonsLastInTabOrder()
{
    // Tab goes through the criteria first, then the two buttons and the grid.
    QWidget *previous = this;
    // The focus chain is circular, so the walk ends on returning to the window or on leaving its
    // descendants. `previous` ends as the last focusable control other than the buttons and the
    // grid, or as the window itself if there is none.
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

// A database error in the opening query is reported inside runQuery() and does not stop the load.
// One while binding a picker is reported here, leaves the pickers after it unbound and makes the
// load fail.
bool QueryScreen::load()
{
    putButtonsLastInTabOrder();
    if (design_.queryAtLoad)
        runQuery();
    place(design_.left.of(mainWidth(), design_.size.width()), design_.top.of(mainHeight(), design_.size.height()));
    for (CodePicker *picker : std::as_const(pickers_)) {
        try {
            picker->BindCodeList();
        } catch (const DbError &error) {
            ReportFailure(error);
            return false;
        }
    }
    return true;
}

bool QueryScreen::takesPart(const Built &built) const
{
    return !built.box || built.box->isChecked();
}

// Returns the criteria that take part joined by AND, and appends their values in the order of the
// placeholders. A day range on D followed by an equality on C gives "D" >= ? AND "D" < ? AND "C" =
// ? with three values. With no criterion taking part, both the text and the list stay empty.
QString QueryScreen::condition(QVariantList &values) const
{
    QStringList conditions;
    for (int index = 0; index < built_.size(); ++index) {
        const Built &built = built_[index];
        if (!takesPart(built))
            continue;
        const Criterion &criterion = design_.criteria[index];
        if (criterion.compare == Criterion::Compare::DayRange) {
            // Half-open on the day after the last, so a stored date-time on
            // the last day counts too; an index on the column serves both ends.
            const QDate from = static_cast<const QDateEdit *>(built.inputs[0])->date();
            const QDate to = static_cast<const QDateEdit *>(built.inputs[1])->date();
            conditions << Quote(criterion.columns[0]) + QStringLiteral(" >= ?")
                       << Quote(criterion.columns[0]) + QStringLiteral(" < ?");
            // The two days may be picked in either order: From 2024-03-10 and To 2024-03-01 bind
            // 2024-03-01 and 2024-03-11. ISO text also sorts in date order.
            values << std::min(from, to).toString(Qt::ISODate) << std::max(from, to).addDays(1).toString(Qt::ISODate);
            continue;
        }
        // Columns and inputs pair by position, so there must be an input for each column. An input
        // left blank is not skipped: its trimmed text is compared like any other.
        for (int column = 0; column < criterion.columns.size(); ++column) {
            conditions << Quote(criterion.columns[column]) + QStringLiteral(" = ?");
            values << Trimmed(built.inputs[column]);
        }
    }
    return conditions.join(QStringLiteral(" AND "));
}

// Shared by the query button and by load(). A database error is reported and ends the run before
// the count and the inputs are touched, so the user can try again with the same criteria.
void QueryScreen::runQuery()
{
    const bool filtered = std::any_of(built_.begin(), built_.end(), [this](const Built &built) { return takesPart(built); });
    try {
        QVariantList values;
        const QString where = condition(values);
        grid_->setSource(GridSource::Query(ModMain::DBConn(), design_.table, where, values, {},
                                           design_.newestFirst ? GridSource::Order::NewestFirst
                                                               : GridSource::Order::Engine));
    } catch (const DbError &error) {
        ReportFailure(error);
        return;
    }
    // LblCount exists just where the design has a count line.
    if (LblCount)
        showCount(grid_->model()->rowCount());
    // Inputs marked for reset are cleared even in criteria that took no part, as long as some
    // criterion did. If none did, untickedKeepsInputs decides. The ticks themselves are left as
    // they are.
    if (filtered || !design_.untickedKeepsInputs)
        for (const Built &built : std::as_const(built_))
            for (QWidget *input : built.reset)
                ClearValue(input);
}

void QueryScreen::CmdQuery_Click()
{
    runQuery();
}

// The designed box holds three digits; a larger count widens it and moves
// "条" along, so the whole number shows. The same count where the last one
// left the two is not measured again.
void QueryScreen::showCount(int count)
{
    const QString text = QString::number(count);
    // Text alone is not enough to skip the work: if either label was moved or resized since, its
    // place has to be worked out again.
    if (text == LblCount->text() && LblCount->geometry() == countShown_ && countUnit_->pos() == unitShown_)
        return;
    LblCount->setText(text);
    const int needed = LblCount->fontMetrics().horizontalAdvance(LblCount->text()) + Twips(60);
    // The designed width is the lower limit, so a short count after a long one brings the box back
    // to its designed size.
    const int width = std::max(ShownLeft(this, Twips(CountNumberWidth)), needed);
    LblCount->resize(width, LblCount->height());
    // The unit stays at its designed place unless the number reaches past it. With the number at x
    // 100 needing 40 pixels and the unit designed at 130, the unit moves to 140.
    countUnit_->move(std::max(ShownLeft(this, Twips(design_.layout.count->unitLeft)), LblCount->x() + width),
                     countUnit_->y());
    // Recorded after both labels are set, for the comparison at the start of the next call.
    countShown_ = LblCount->geometry();
    unitShown_ = countUnit_->pos();
}

void QueryScreen::CmdClose_Click()
{
    unload();
}
