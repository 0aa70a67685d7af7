/*
 * Turns the JSON design of a window into a WindowDesign, once per window, and ends the program
 * when the design has a fault. Design() looks in its map first; on a miss it reads the resource
 * and hands it to ReadWindowDesign(), which settles the kind of screen, reads settings, frame,
 * layout and fields, and last checks the parts against each other. One DesignReader goes through
 * the whole reading and adds faults to the caller's list. The helpers put a fallback in place of a
 * bad value and go on, so one run can report many faults.
 */
#include "screens/WindowDesign.h"

#include "book/Schema.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/ModMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtGlobal>
#include <map>

namespace {

// The table a code picker lists and looks its employee up in.
const QString EmployeeTable = QStringLiteral("员工档案");

// The macro turns each listed variable into both the text to compare and the member to return, so
// a design must spell the name exactly, case included. Another name gives null, which
// DesignReader::recordset() reports. The pointer leads into ModMain::Rs() and is not the caller's
// to delete.
Recordset *RecordsetNamed(const QString &name)
{
#define KELVANE_NAMED_RECORDSET(variable)                                                                             \
    if (name == QLatin1String(#variable))                                                                             \
        return &ModMain::Rs().variable;
    KELVANE_RECORDSET_VARIABLES(KELVANE_NAMED_RECORDSET)
#undef KELVANE_NAMED_RECORDSET
    return nullptr;
}

// Reads the parts of one design, listing every fault with where it stands.
class DesignReader {
public:
    // Keeps a reference, so the list must outlive the reader. Problems already in it, such as the
    // missing file Design() notes, stay ahead of those added here.
    explicit DesignReader(QStringList &problems) : problems_(problems) {}

    void fault(const QString &where, const QString &what) { problems_ << where + QStringLiteral(": ") + what; }

    // The object at `key`, its keys checked against `allowed`.
    // `allowed` names the keys, separated by blanks.
    QJsonObject object(const QJsonObject &parent, const QString &key, const QString &where, const char *allowed)
    {
        // An absent key passes without a fault and gives an empty object, so a section may be left
        // out; a value of another type is a fault and gives an empty object too. A caller that
        // needs the section has to notice the emptiness itself, as ReadButton() does.
        const QJsonValue value = parent.value(key);
        if (!value.isUndefined() && !value.isObject())
            fault(where, QStringLiteral("“%1” is not an object").arg(key));
        const QJsonObject found = value.toObject();
        checkKeys(found, where + u'.' + key, allowed);
        return found;
    }

    void checkKeys(const QJsonObject &object, const QString &where, const char *allowed)
    {
        // Whole words are compared, case included. A list written as two literals needs the blank
        // at the joint: without it “tab” and “maxLength” in ReadField() would become one word and
        // both keys would be reported.
        const QStringList keys = QString::fromLatin1(allowed).split(u' ');
        for (const QString &key : object.keys())
            if (!keys.contains(key))
                fault(where, QStringLiteral("unknown key “%1”").arg(key));
    }

    template <class E>
    E choice(const QJsonObject &object, const QString &key, const QString &where, const std::map<QString, E> &choices,
             E fallback)
    {
        // Only a missing key takes the fallback silently. A misspelt word is a fault, and so is a
        // number or a null: toString() makes it empty text, which none of the maps here holds.
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return fallback;
        const auto found = choices.find(value.toString());
        if (found != choices.end())
            return found->second;
        fault(where, QStringLiteral("unknown %1 “%2”").arg(key, value.toString()));
        return fallback;
    }

    Recordset *recordset(const QJsonObject &object, const QString &key, const QString &where)
    {
        // A missing key reads as the empty name, which matches no variable, so a recordset is
        // required wherever this is called.
        const QString name = object.value(key).toString();
        Recordset *found = RecordsetNamed(name);
        if (!found)
            fault(where, QStringLiteral("unknown recordset “%1”").arg(name));
        return found;
    }

    int position(const QString &table, const QString &column, const QString &where)
    {
        // A negative position is still returned after the fault. Design() keeps it from the
        // windows by stopping on any listed problem; another caller of ReadWindowDesign() has to
        // look at the problems first.
        const int found = ColumnPosition(table, column);
        if (found < 0)
            fault(where, QStringLiteral("table “%1” has no column “%2”").arg(table, column));
        return found;
    }

    void table(const QString &name, const QString &where)
    {
        if (!BookTable(name))
            fault(where, QStringLiteral("unknown table “%1”").arg(name));
    }

private:
    QStringList &problems_;
};

const std::map<QString, LockKind> LockKinds{
    {QStringLiteral("readOnly"), LockKind::ReadOnly},
    {QStringLiteral("pessimistic"), LockKind::Pessimistic},
    {QStringLiteral("optimistic"), LockKind::Optimistic},
};

// A new control needs its word here as well as its enum value; until then choice() reports the
// word and the field reads as Text.
const std::map<QString, FieldDesign::Control> Controls{
    {QStringLiteral("text"), FieldDesign::Control::Text},
    {QStringLiteral("memo"), FieldDesign::Control::Memo},
    {QStringLiteral("combo"), FieldDesign::Control::Combo},
    {QStringLiteral("boundPicker"), FieldDesign::Control::BoundPicker},
    {QStringLiteral("date"), FieldDesign::Control::Date},
    {QStringLiteral("time"), FieldDesign::Control::Time},
    {QStringLiteral("codePicker"), FieldDesign::Control::CodePicker},
};

const std::map<QString, TableField::Kind> FieldKinds{
    {QStringLiteral("entered"), TableField::Kind::Entered},
    {QStringLiteral("filled"), TableField::Kind::Filled},
    {QStringLiteral("keptFilled"), TableField::Kind::KeptFilled},
    {QStringLiteral("unstored"), TableField::Kind::Unstored},
};

QStringList Strings(const QJsonValue &value)
{
    QStringList strings;
    for (const QJsonValue &item : value.toArray())
        strings << item.toString();
    return strings;
}

// A button of a button row: its objectName, caption and left in twips.
template <class Button>
Button ReadButton(DesignReader &reader, const QJsonObject &row, const QString &key, const QString &where)
{
    // Serves both settings types, whose Button is built from name, caption and left in that order.
    // The empty object that object() gives for a missing key counts as a missing button.
    const QJsonObject button =
        reader.object(row, key, where, "name caption left");
    if (button.isEmpty())
        reader.fault(where, QStringLiteral("no button “%1”").arg(key));
    return Button{button.value(u"name").toString(), button.value(u"caption").toString(), button.value(u"left").toInt()};
}

MaintenanceSettings::ButtonRow ReadButtonRow(DesignReader &reader, const QJsonObject &row, const QString &where)
{
    const int top = row.value(u"top").toInt();
    // A standard row takes just its top from the design: buttons written beside it are not read,
    // though ReadSettings() has already checked their keys.
    if (row.value(u"standard").toBool())
        return MaintenanceSettings::ButtonRow::Standard(top);
    using Button = MaintenanceSettings::Button;
    MaintenanceSettings::ButtonRow buttons;
    // Only the add button may be left out. The others go straight to ReadButton(), which reports
    // one that is absent.
    if (row.contains(u"add"))
        buttons.add = ReadButton<Button>(reader, row, QStringLiteral("add"), where);
    buttons.edit = ReadButton<Button>(reader, row, QStringLiteral("edit"), where);
    buttons.del = ReadButton<Button>(reader, row, QStringLiteral("del"), where);
    buttons.move = ReadButton<Button>(reader, row, QStringLiteral("move"), where);
    buttons.save = ReadButton<Button>(reader, row, QStringLiteral("save"), where);
    buttons.back = ReadButton<Button>(reader, row, QStringLiteral("back"), where);
    buttons.topTwips = top;
    return buttons;
}

SaveFailurePolicy ReadSaveFailure(DesignReader &reader, const QJsonObject &design)
{
    const QString where = QStringLiteral("saveFailure");
    const QJsonObject object = reader.object(
        design, where, QString(),
        "refusals cancelAfterRefusal afterFailure");
    SaveFailurePolicy policy;
    // A design names an error by word and the policy holds its number: “TypeMismatch” becomes
    // DbError::TypeMismatch, kept with the refusal's own text. A word outside these two is a
    // fault.
    const std::map<QString, std::int32_t> errors{{QStringLiteral("TypeMismatch"), DbError::TypeMismatch},
                                                 {QStringLiteral("ValueRefused"), DbError::ValueRefused}};
    for (const QJsonValue &item : object.value(u"refusals").toArray()) {
        const QJsonObject refusal = item.toObject();
        reader.checkKeys(refusal, where, "error text");
        const std::int32_t number = reader.choice(refusal, QStringLiteral("error"), where, errors, std::int32_t(0));
        policy.refusals.append({number, refusal.value(u"text").toString()});
    }
    policy.cancelAfterRefusal = object.value(u"cancelAfterRefusal").toBool(true);
    policy.afterFailure = reader.choice(
        object, QStringLiteral("afterFailure"), where,
        std::map<QString, SaveFailurePolicy::AfterFailure>{
            {QStringLiteral("keepEditing"), SaveFailurePolicy::AfterFailure::KeepEditing},
            {QStringLiteral("cancelAndKeepEditing"), SaveFailurePolicy::AfterFailure::CancelAndKeepEditing},
            {QStringLiteral("cancelAndClose"), SaveFailurePolicy::AfterFailure::CancelAndClose}},
        SaveFailurePolicy::AfterFailure::KeepEditing);
    return policy;
}

CodePickerDesign ReadCodePicker(DesignReader &reader, const QJsonObject &field, const QString &where)
{
    const QJsonObject object = reader.object(field, QStringLiteral("picker"), where,
                                             "list lookup listLock copies typedCode");
    CodePickerDesign picker;
    // The key alone decides whether the picker has a list. Without it the function returns before
    // recordset() could report an empty name, and lookup, listLock and copies are not read.
    picker.hasList = object.contains(u"list");
    picker.typedCode = object.value(u"typedCode").toBool(true);
    if (!picker.hasList)
        return picker;
    picker.list = reader.recordset(object, QStringLiteral("list"), where);
    picker.lookup = reader.recordset(object, QStringLiteral("lookup"), where);
    picker.listLock = reader.choice(object, QStringLiteral("listLock"), where, LockKinds, LockKind::Pessimistic);
    for (const QJsonValue &item : object.value(u"copies").toArray()) {
        const QJsonObject copy = item.toObject();
        reader.checkKeys(copy, where, "column box");
        // The column is looked up in the employee table, not in the window's own. The box can be
        // checked only when all fields have been read, which CheckFields() does.
        picker.copies.append(
            {reader.position(EmployeeTable, copy.value(u"column").toString(), where), copy.value(u"box").toString()});
    }
    return picker;
}

FieldDesign ReadField(DesignReader &reader, const QString &table, const QJsonObject &object, const QString &where)
{
    reader.checkKeys(object, where,
                     "name control kind column byName in label labelLeft left top width height tab "
                     "maxLength items readOnly openingDate mark list picker");
    FieldDesign field;
    field.name = object.value(u"name").toString();
    field.control = reader.choice(object, QStringLiteral("control"), where, Controls, FieldDesign::Control::Text);
    field.kind = reader.choice(object, QStringLiteral("kind"), where, FieldKinds, TableField::Kind::Entered);
    field.column = object.value(u"column").toString();
    field.byName = object.value(u"byName").toBool();
    // A field of another kind must name an existing column. An unstored one leaves `position` at
    // its default, so code that uses the position has to look at the kind first.
    if (field.kind == TableField::Kind::Unstored) {
        if (!field.column.isEmpty())
            reader.fault(where, QStringLiteral("an unstored field has no column"));
    } else {
        field.position = reader.position(table, field.column, where);
    }
    field.in = object.value(u"in").toString();
    field.label = object.value(u"label").toString();
    field.labelLeft = object.value(u"labelLeft").toInt();
    field.left = object.value(u"left").toInt();
    field.top = object.value(u"top").toInt();
    field.width = object.value(u"width").toInt();
    // A height left out becomes 315, while the other measures become 0. A missing tab also becomes
    // 0, which CheckFields() reports, as positions start at 1.
    field.height = object.value(u"height").toInt(315);
    field.tab = object.value(u"tab").toInt();
    field.maxLength = object.value(u"maxLength").toInt();
    field.items = Strings(object.value(u"items"));
    field.readOnly = object.value(u"readOnly").toBool();
    // Asking for the key first tells a field without an opening date from one with a bad date: a
    // 30 February parses to an invalid date and is reported, while an absent key leaves the member
    // as it was.
    if (object.contains(u"openingDate")) {
        field.openingDate = QDate::fromString(object.value(u"openingDate").toString(), Qt::ISODate);
        if (!field.openingDate.isValid())
            reader.fault(where, QStringLiteral("openingDate is no date"));
    }
    if (object.contains(u"mark")) {
        const QJsonObject mark = reader.object(object, QStringLiteral("mark"), where,
                                               "name gap width");
        field.mark = FieldDesign::Mark{mark.value(u"name").toString(), mark.value(u"gap").toInt(),
                                       mark.value(u"width").toInt()};
    }
    // The key check above lets any field carry “list”, but only a bound picker reads it. There it
    // is required: when it is left out, its empty rowSource is reported.
    if (field.control == FieldDesign::Control::BoundPicker) {
        const QJsonObject list =
            reader.object(object, QStringLiteral("list"), where,
                          "table column rowSource");
        field.list.table = list.value(u"table").toString();
        field.list.column = list.value(u"column").toString();
        reader.table(field.list.table, where);
        reader.position(field.list.table, field.list.column, where);
        field.list.rowSource = reader.recordset(list, QStringLiteral("rowSource"), where);
    }
    return field;
}

// The containers a field, frame or note may stand in: the window, the
// pages of the tab strip, and the frames made before it.
void CheckContainers(DesignReader &reader, const WindowDesign &design)
{
    // The empty name stands for the window itself. A part without the key “in” reads as empty and
    // so stands directly in the window.
    QSet<QString> containers{QString()};
    if (design.tabStrip)
        for (const QString &page : design.tabStrip->pages)
            containers.insert(page);
    for (const WindowDesign::Container &frame : design.frames) {
        if (!containers.contains(frame.in))
            reader.fault(frame.name, QStringLiteral("unknown container “%1”").arg(frame.in));
        // Adding the name after the check enforces the order: a frame cannot stand in itself or in
        // a later one. With A in B listed before B, A is reported; with B first, A passes.
        containers.insert(frame.name);
    }
    for (const FieldDesign &field : design.fields)
        if (!containers.contains(field.in))
            reader.fault(field.name, QStringLiteral("unknown container “%1”").arg(field.in));
    for (const WindowDesign::Note &note : design.notes)
        if (!containers.contains(note.in))
            reader.fault(note.name, QStringLiteral("unknown container “%1”").arg(note.in));
    if (design.countLine && !containers.contains(design.countLine->in))
        reader.fault(QStringLiteral("countLine"), QStringLiteral("unknown container “%1”").arg(design.countLine->in));
}

// Every field once in the Tab order, counted from 1 without gaps; one code
// picker at most, copying into fields of the design.
void CheckFields(DesignReader &reader, const WindowDesign &design)
{
    QSet<QString> names;
    QSet<int> tabs;
    int pickers = 0;
    for (const FieldDesign &field : design.fields) {
        if (field.name.isEmpty() || names.contains(field.name))
            reader.fault(field.name, QStringLiteral("a field needs a name of its own"));
        names.insert(field.name);
        // With n fields, n different positions from 1 to n leave no gap, so range and uniqueness
        // are enough. Of three fields with 1, 2 and 2 the third is reported; with 1, 2 and 4 the
        // last is, as 4 is above 3.
        if (field.tab < 1 || field.tab > design.fields.size() || tabs.contains(field.tab))
            reader.fault(field.name, QStringLiteral("Tab position %1 is not free in 1 to %2")
                                         .arg(field.tab)
                                         .arg(design.fields.size()));
        tabs.insert(field.tab);
        if (field.control == FieldDesign::Control::CodePicker) {
            ++pickers;
            // The picker names itself.
            if (field.name != QStringLiteral("CmbCode"))
                reader.fault(field.name, QStringLiteral("the code picker is named CmbCode"));
        }
    }
    // The design has room for one picker: ReadWindowDesign() assigns design.picker at each code
    // picker, so a second would take the place of the first.
    if (pickers > 1)
        reader.fault(design.window, QStringLiteral("more than one code picker"));
    // Runs after the loop because a copy may go into a field that stands after the picker, so the
    // set of names has to be complete.
    for (const auto &[position, box] : design.picker.copies)
        if (!names.contains(box))
            reader.fault(QStringLiteral("CmbCode"), QStringLiteral("copies into “%1”, which is no field").arg(box));
}

std::function<QPoint(int, int)> ReadPlace(DesignReader &reader, const QJsonObject &design)
{
    const QJsonObject place =
        reader.object(design, QStringLiteral("place"), QString(),
                      "widthDivisor heightDivisor topTwips");
    const int widthDivisor = place.value(u"widthDivisor").toInt();
    const int heightDivisor = place.value(u"heightDivisor").toInt();
    const int topTwips = place.value(u"topTwips").toInt();
    if (widthDivisor <= 0 || heightDivisor < 0)
        reader.fault(QStringLiteral("place"), QStringLiteral("a divisor must be above 0"));
    // The numbers are captured by value, so the function outlives the JSON. Raising the width
    // divisor to at least 1 keeps a call on a faulty design from dividing by zero. Divisors 4 and
    // 3 turn 1200 by 900 into the point (300, 300); a height divisor of 0 is allowed and takes the
    // top from topTwips instead.
    return [widthDivisor = std::max(widthDivisor, 1), heightDivisor, topTwips](int mainWidth, int mainHeight) {
        return QPoint(mainWidth / widthDivisor, heightDivisor ? mainHeight / heightDivisor : Twips(topTwips));
    };
}

void ReadLayout(DesignReader &reader, const QJsonObject &object, WindowDesign &design)
{
    // The strip and the count line are set only when their key is present, and CheckContainers()
    // tests for them before it reads them.
    if (object.contains(u"tabStrip")) {
        const QJsonObject strip = reader.object(object, QStringLiteral("tabStrip"), QString(),
                                                "name pages listCaption grid");
        design.tabStrip = WindowDesign::TabStrip{strip.value(u"name").toString(), Strings(strip.value(u"pages")),
                                                 strip.value(u"listCaption").toString(),
                                                 strip.value(u"grid").toString()};
    }
    if (object.contains(u"countLine")) {
        const QJsonObject line =
            reader.object(object, QStringLiteral("countLine"), QString(),
                          "in left top");
        design.countLine = WindowDesign::CountLine{line.value(u"in").toString(), line.value(u"left").toInt(),
                                                   line.value(u"top").toInt()};
    }
    for (const QJsonValue &item : object.value(u"frames").toArray()) {
        const QJsonObject frame = item.toObject();
        reader.checkKeys(frame, QStringLiteral("frames"),
                         "name in left top width height");
        // Frames keep the order of the file, on which CheckContainers() relies. The values go in
        // by position, so their order here has to follow the members'.
        design.frames.append({frame.value(u"name").toString(), frame.value(u"in").toString(),
                              frame.value(u"left").toInt(), frame.value(u"top").toInt(),
                              frame.value(u"width").toInt(), frame.value(u"height").toInt()});
    }
    for (const QJsonValue &item : object.value(u"notes").toArray()) {
        const QJsonObject note = item.toObject();
        reader.checkKeys(note, QStringLiteral("notes"),
                         "name text in left top");
        design.notes.append({note.value(u"name").toString(), note.value(u"text").toString(),
                             note.value(u"in").toString(), note.value(u"left").toInt(), note.value(u"top").toInt()});
    }
}

void ReadSettings(DesignReader &reader, const QJsonObject &object, WindowDesign &design)
{
    const QString title = object.value(u"title").toString();
    const QString table = object.value(u"table").toString();
    reader.table(table, QStringLiteral("table"));
    Recordset *recordset = reader.recordset(object, QStringLiteral("recordset"), QString());
    const LockKind lock = reader.choice(object, QStringLiteral("lock"), QString(), LockKinds, LockKind::Optimistic);
    const auto place = ReadPlace(reader, object);
    const QJsonObject buttons = object.value(u"buttons").toObject();
    // design.screen must be set before this runs, since it decides which of the two settings is
    // filled and which button keys are allowed. The other settings stay at their defaults.
    if (design.screen == WindowDesign::Screen::Entry) {
        reader.checkKeys(buttons, QStringLiteral("buttons"), "confirm back");
        EntrySettings &entry = design.entry;
        // The whole struct is assigned at once, so the buttons have to be read after this line;
        // set earlier, they would be overwritten by the two empty braces.
        entry = {title, table, recordset, lock, place, ReadSaveFailure(reader, object), {}, {}};
        entry.confirm = ReadButton<EntrySettings::Button>(reader, buttons, QStringLiteral("confirm"),
                                                         QStringLiteral("buttons"));
        entry.back = ReadButton<EntrySettings::Button>(reader, buttons, QStringLiteral("back"), QStringLiteral("buttons"));
        return;
    }
    reader.checkKeys(buttons, QStringLiteral("buttons"),
                     "top standard add edit del move save back");
    MaintenanceSettings &settings = design.maintenance;
    settings.title = title;
    settings.table = table;
    settings.recordset = recordset;
    settings.lock = lock;
    settings.atLoad = reader.choice(
        object, QStringLiteral("atLoad"), QString(),
        std::map<QString, MaintenanceSettings::AtLoad>{
            {QStringLiteral("openIfClosed"), MaintenanceSettings::AtLoad::OpenIfClosed},
            {QStringLiteral("reopen"), MaintenanceSettings::AtLoad::Reopen},
            {QStringLiteral("reopenOnSameRow"), MaintenanceSettings::AtLoad::ReopenOnSameRow}},
        MaintenanceSettings::AtLoad::OpenIfClosed);
    settings.place = place;
    settings.buttons = ReadButtonRow(reader, buttons, QStringLiteral("buttons"));
    // Without the key the settings keep the text they start with; an empty string in the design
    // does replace it.
    if (object.contains(u"savedText"))
        settings.savedText = object.value(u"savedText").toString();
    settings.saveFailure = ReadSaveFailure(reader, object);
}

} // namespace

WindowDesign ReadWindowDesign(const QString &window, const QByteArray &json, QStringList &problems)
{
    DesignReader reader(problems);
    WindowDesign design;
    design.window = window;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Text that does not parse, or no text at all, ends the reading here with the window's name
    // set and one fault added, in place of a report for each missing part.
    if (!document.isObject()) {
        reader.fault(window, error.errorString());
        return design;
    }
    const QJsonObject object = document.object();
    reader.checkKeys(object, window,
                     "screen title table recordset lock atLoad place frame buttons savedText saveFailure "
                     "tabStrip countLine frames notes fields");
    // Comes before ReadSettings(), which branches on the screen. A design without the key is a
    // maintenance window.
    design.screen = reader.choice(object, QStringLiteral("screen"), window,
                                  std::map<QString, WindowDesign::Screen>{
                                      {QStringLiteral("maintenance"), WindowDesign::Screen::Maintenance},
                                      {QStringLiteral("entry"), WindowDesign::Screen::Entry}},
                                  WindowDesign::Screen::Maintenance);
    ReadSettings(reader, object, design);
    const QJsonObject frame =
        reader.object(object, QStringLiteral("frame"), window,
                      "width height closeBox");
    design.frame = {frame.value(u"width").toInt(), frame.value(u"height").toInt(),
                    frame.value(u"closeBox").toBool(true)};
    ReadLayout(reader, object, design);
    const QString table = object.value(u"table").toString();
    for (const QJsonValue &item : object.value(u"fields").toArray()) {
        const QJsonObject field = item.toObject();
        const QString where = field.value(u"name").toString();
        design.fields.append(ReadField(reader, table, field, where));
        if (design.fields.last().control == FieldDesign::Control::CodePicker)
            design.picker = ReadCodePicker(reader, field, where);
    }
    // Both checks compare parts with each other, so they need the whole design read.
    CheckContainers(reader, design);
    CheckFields(reader, design);
    return design;
}

const WindowDesign &Design(const QString &window, WindowDesign::Screen screen)
{
    // A map keeps every design where it is while others are added: the
    // windows hold on to theirs.
    static std::map<QString, WindowDesign> designs;
    auto found = designs.find(window);
    if (found == designs.end()) {
        QFile file(QStringLiteral(":/designs/%1.json").arg(window));
        QStringList problems;
        if (!file.open(QIODevice::ReadOnly))
            problems << QStringLiteral("no design file %1").arg(file.fileName());
        // Reached even when the file did not open: the empty bytes then fail to parse, and the
        // program stops below with both messages.
        WindowDesign design = ReadWindowDesign(window, file.readAll(), problems);
        // qFatal() ends the program, so a design with listed problems never enters the map.
        if (!problems.isEmpty())
            qFatal("The design of %s cannot be built:\n%s", qPrintable(window), qPrintable(problems.join(u'\n')));
        found = designs.emplace(window, std::move(design)).first;
    }
    // Tested on each call, not just at the first reading, because the map is keyed by window
    // alone: asking for a stored window as the other kind would otherwise hand out settings left
    // at their defaults.
    if (found->second.screen != screen)
        qFatal("The design of %s is one of another kind of window", qPrintable(window));
    return found->second;
}

QStringList DesignedWindows()
{
    QStringList windows;
    // Five characters are the length of “.json”, so FrmX.json gives FrmX, the name Design() takes.
    // The files are only listed, so a fault in one shows up when its design is asked for.
    for (const QString &file : QDir(QStringLiteral(":/designs")).entryList({QStringLiteral("*.json")}))
        windows << file.chopped(5);
    return windows;
}
