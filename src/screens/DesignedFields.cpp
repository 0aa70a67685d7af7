/*
 * Turns a window's design into live controls: frames first, then fields, Tab order and notes.
 * While the constructor runs, a map from field name to control ties the steps together, so a box
 * is made before anything looks it up. What remains afterwards is the list of table fields, which
 * table() hands to the screen, and the pickers with their still empty models, which
 * bindPickLists() fills.
 */
#include "screens/DesignedFields.h"

#include "platform/Platform.h"
#include "screens/BoundListModel.h"
#include "screens/CodePicker.h"
#include "screens/Fields.h"
#include "screens/RowSource.h"
#include "screens/WindowDesign.h"
#include "shell/ModMain.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <algorithm>

namespace {

// In twips, like the design's own measures: 21 pixels at 96 dpi.
constexpr int LineHeight = 315;

// Gives null for the code picker, which the constructor makes itself because it needs the boxes it
// fills.
QWidget *NewControl(const FieldDesign &field, QWidget *parent)
{
    switch (field.control) {
    case FieldDesign::Control::Text:
        return NewTextBox(parent, field.name, field.maxLength);
    case FieldDesign::Control::Memo:
        return NewMemoBox(parent, field.name);
    case FieldDesign::Control::Combo:
        return NewComboBox(parent, field.name, field.items);
    case FieldDesign::Control::BoundPicker:
        return NewBoundPicker(parent, field.name);
    case FieldDesign::Control::Date:
        return NewDatePicker(parent, field.name);
    case FieldDesign::Control::Time:
        return NewTimePicker(parent, field.name);
    case FieldDesign::Control::CodePicker:
        break;
    }
    return nullptr;
}

// Each box named in the design's copies must already be in the controls: a name not found there
// comes out as a null box.
CodePickerSettings PickerSettings(const CodePickerDesign &design, const QHash<QString, QWidget *> &controls)
{
    if (!design.hasList)
        return CodePickerSettings{}; // shows the stored code and takes a typed one, which changes nothing else
    QList<CodePickerSettings::Copy> copies;
    for (const auto &[position, box] : design.copies)
        copies.append({position, controls.value(box)});
    CodePickerSettings picker = CodePickerSettings::Employees(design.listLock, *design.list, *design.lookup, copies);
    picker.typedCode = design.typedCode;
    return picker;
}

// The "*" beside a field that must not be left empty.
void MarkField(const FieldDesign::Mark &mark, const FieldDesign &field, QWidget *control)
{
    auto *star = new QLabel(QStringLiteral("*"), control->parentWidget());
    star->setObjectName(mark.name);
    // With a width of its own the mark is placed from the design's numbers: left 1200, width 2000
    // and gap 60 put it at 3260 twips. Without one it follows the control's actual geometry, so
    // the control must have been placed before.
    if (mark.width > 0) {
        star->setGeometry(Twips(field.left + field.width + mark.gap), Twips(field.top), Twips(mark.width),
                          Twips(LineHeight));
    } else {
        star->move(control->geometry().right() + Twips(mark.gap), control->y());
        star->adjustSize();
    }
}

} // namespace

DesignedFields::DesignedFields(const WindowDesign &design, QWidget *window, QHash<QString, QWidget *> containers)
    : containers_(std::move(containers))
{
    // The empty name stands for the window itself, so a frame or field that names no container
    // lands directly on it.
    containers_.insert(QString(), window);
    // A frame inside another must come after it in the design, since its parent is looked up among
    // those already made.
    for (const WindowDesign::Container &frame : design.frames) {
        auto *box = new QGroupBox(containers_.value(frame.in));
        box->setObjectName(frame.name);
        box->setGeometry(Twips(frame.left), Twips(frame.top), Twips(frame.width), Twips(frame.height));
        containers_.insert(frame.name, box);
    }
    // The boxes the code picker fills are made before it (it makes them
    // read-only), the other fields after it. The first field in Tab order
    // must not be made last: setTabOrder leaves a pair as it is when the
    // second already follows the first round the end of the window's chain.
    QSet<QString> filled;
    for (const auto &[position, box] : design.picker.copies)
        filled.insert(box);
    QHash<QString, QWidget *> controls;
    for (const FieldDesign &field : design.fields)
        if (filled.contains(field.name))
            controls.insert(field.name, NewControl(field, containers_.value(field.in)));
    for (const FieldDesign &field : design.fields) {
        if (field.control != FieldDesign::Control::CodePicker)
            continue;
        codePicker_ = new CodePicker(PickerSettings(design.picker, controls), containers_.value(field.in));
        codeList_ = design.picker.hasList;
        controls.insert(field.name, codePicker_);
    }
    for (const FieldDesign &field : design.fields)
        if (!controls.contains(field.name))
            controls.insert(field.name, NewControl(field, containers_.value(field.in)));

    QList<const FieldDesign *> tabOrder;
    for (const FieldDesign &field : design.fields) {
        QWidget *control = controls.value(field.name);
        PlaceField(containers_.value(field.in), field.label, control, field.labelLeft, field.left, field.top,
                   field.width, field.height);
        if (field.mark)
            MarkField(*field.mark, field, control);
        if (field.readOnly)
            SetReadOnly(control, true);
        // An opening date belongs only to a field whose control is a QDateEdit; the cast yields
        // null for another kind.
        if (field.openingDate.isValid())
            qobject_cast<QDateEdit *>(control)->setDate(field.openingDate);
        // The model is owned by the window and stays empty until bindPickLists() runs.
        if (field.control == FieldDesign::Control::BoundPicker)
            lists_.append({qobject_cast<QComboBox *>(control), new BoundListModel(window), field.list.rowSource,
                           field.list.table, field.list.column});
        if (field.byName)
            fields_.append(TableField(control, field.column));
        else
            fields_.append(TableField(control, field.position, field.kind));
        tabOrder.append(&field);
    }
    // Tab numbers should differ, as std::sort keeps no fixed order between equal ones. Fields A,
    // B, C with tabs 3, 1, 2 become B, C, A, linked below as B to C, then C to A.
    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const FieldDesign *a, const FieldDesign *b) { return a->tab < b->tab; });
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(controls.value(tabOrder[i - 1]->name), controls.value(tabOrder[i]->name));
    controls_ = controls;

    for (const WindowDesign::Note &note : design.notes) {
        auto *label = new QLabel(note.text, containers_.value(note.in));
        label->setObjectName(note.name);
        label->move(Twips(note.left), Twips(note.top));
        label->adjustSize();
    }
}

FieldTable DesignedFields::table(std::function<void()> afterClear) const
{
    return FieldTable(fields_, std::move(afterClear));
}

void DesignedFields::bindPickLists() const
{
    // The lists stay open for the run; each bind brings them up to date
    // when their table changed, and reads nothing otherwise.
    for (const BoundList &list : lists_) {
        // The row source is brought up to date before its picker is bound. A DbError goes to the
        // caller, leaving the later lists and the code picker unbound in that call.
        OpenRowSource(*list.rowSource, list.table, ModMain::DBConn(), LockKind::Pessimistic);
        BindPicker(list.picker, list.items, ModMain::DBConn(), list.table, list.column);
    }
    // A picker without a list has null row sources in its settings, which BindCodeList() would
    // dereference.
    if (codeList_)
        codePicker_->BindCodeList();
}
