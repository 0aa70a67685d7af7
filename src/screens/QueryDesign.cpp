/*
 * Turns the JSON designs of query windows into QueryDesign values, refusing unknown keys and names
 * with a QueryDesignError that names the file. ReadQueryDesign loads and caches a design;
 * ParseQueryDesign does the reading, from the table name through place and layout to the criteria.
 * Its helpers share a DesignReader, which holds the file name for messages and the table that
 * columns are checked against. CheckCopies follows the criteria because it compares them with one
 * another. Place::of later turns a placement rule into a position.
 */
#include "screens/QueryDesign.h"

#include "book/Schema.h"
#include "platform/Platform.h"
#include "shell/ModMain.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

namespace {

// The ":/" prefix is a Qt resource path, so the designs are built into the program and not looked
// for on disk.
const QString DesignFolder = QStringLiteral(":/query");

// Reads one design file, refusing at the first thing it does not know.
class DesignReader {
public:
    // The table may be empty while its name is still to be read, as in ParseQueryDesign; column
    // needs the real one.
    DesignReader(QString file, QString table) : file_(std::move(file)), table_(std::move(table)) {}

    // Always throws, so callers go on knowing that their check held, and functions such as choice
    // and PlaceOf can end with it instead of a return.
    [[noreturn]] void refuse(const QString &problem) const
    {
        throw QueryDesignError(QStringLiteral("%1: %2").arg(file_, problem).toStdString());
    }

    // The object at `where`, holding no key but those it may hold.
    QJsonObject object(const QJsonValue &value, const QString &where, const QStringList &keys) const
    {
        // A missing key arrives here as an undefined value and is refused, so whatever is read
        // through this function is required unless the caller tests for it first. Keys missing
        // inside the object are left to the code that reads them.
        if (!value.isObject())
            refuse(where + QStringLiteral(" is not an object"));
        const QJsonObject object = value.toObject();
        for (const QString &key : object.keys())
            if (!keys.contains(key))
                refuse(QStringLiteral("%1 has an unknown key \"%2\"").arg(where, key));
        return object;
    }

    QString text(const QJsonObject &object, const QString &key, const QString &where) const
    {
        // A missing key is refused just like a number or null. An empty text passes.
        const QJsonValue value = object.value(key);
        if (!value.isString())
            refuse(QStringLiteral("%1 needs the text \"%2\"").arg(where, key));
        return value.toString();
    }

    bool flag(const QJsonObject &object, const QString &key, bool otherwise) const
    {
        const QJsonValue value = object.value(key);
        // Only a missing key gives the default; null or the text "true" is refused.
        if (value.isUndefined())
            return otherwise;
        if (!value.isBool())
            refuse(QStringLiteral("\"%1\" is true or false").arg(key));
        return value.toBool();
    }

    int whole(const QJsonValue &value, const QString &where) const
    {
        // toInt gives 0 for a number that is not whole or does not fit an int. So 2.5 is compared
        // with 0 and refused, while 3.0 passes as 3.
        if (!value.isDouble() || value.toDouble() != double(value.toInt()))
            refuse(where + QStringLiteral(" is not a whole number"));
        return value.toInt();
    }

    QList<int> numbers(const QJsonValue &value, int count, const QString &where) const
    {
        // The exact count is checked here, so callers can index the list without testing its size.
        if (!value.isArray() || value.toArray().size() != count)
            refuse(QStringLiteral("%1 is a list of %2 numbers").arg(where).arg(count));
        QList<int> numbers;
        for (const QJsonValue &number : value.toArray())
            numbers << whole(number, where);
        return numbers;
    }

    QPoint point(const QJsonValue &value, const QString &where) const
    {
        const QList<int> at = numbers(value, 2, where);
        return {at[0], at[1]};
    }

    QRect rect(const QJsonValue &value, const QString &where) const
    {
        const QList<int> r = numbers(value, 4, where);
        // QRect takes left, top, width and height, so the file gives them in that order.
        return {r[0], r[1], r[2], r[3]};
    }

    QStringList texts(const QJsonValue &value, const QString &where) const
    {
        if (!value.isArray())
            refuse(where + QStringLiteral(" is a list of texts"));
        QStringList texts;
        for (const QJsonValue &text : value.toArray()) {
            if (!text.isString())
                refuse(where + QStringLiteral(" is a list of texts"));
            texts << text.toString();
        }
        return texts;
    }

    // One of `choices`, by its name in the file.
    template <class T>
    T choice(const QJsonObject &object, const QString &key, const QList<std::pair<QString, T>> &choices,
             std::optional<T> otherwise = std::nullopt) const
    {
        const QJsonValue value = object.value(key);
        // The default stands in for a missing key only. A wrong name is refused even where there
        // is a default, and the message lists the known ones.
        if (value.isUndefined() && otherwise)
            return *otherwise;
        for (const auto &[name, chosen] : choices)
            if (value.toString() == name)
                return chosen;
        QStringList names;
        for (const auto &[name, chosen] : choices)
            names << name;
        refuse(QStringLiteral("unknown %1 \"%2\" (known: %3)").arg(key, value.toString(), names.join(u',')));
    }

    // A column of the window's table, checked against the book's declaration.
    QString column(const QString &name) const
    {
        // A negative position means the table has no such column. The name is returned so that the
        // check can stand inside an expression, as it does in InputOf.
        if (ColumnPosition(table_, name) < 0)
            refuse(QStringLiteral("the table %1 has no column \"%2\"").arg(table_, name));
        return name;
    }

    Recordset *recordset(const QJsonObject &object, const QString &key) const
    {
        const QString name = text(object, key, QStringLiteral("a code picker"));
        // The file names a variable, which is looked up through ModMain. ReadQueryDesign keeps
        // designs for the whole run, so the recordset found here has to last as long.
        Recordset *recordset = ModMain::RecordsetNamed(name);
        if (!recordset)
            refuse(QStringLiteral("unknown recordset variable \"%1\"").arg(name));
        return recordset;
    }

private:
    QString file_;
    QString table_;
};

QueryDesign::Place PlaceOf(const DesignReader &reader, const QString &rule, QChar size)
{
    static const QRegularExpression divided(QStringLiteral("^([WH])/([1-9][0-9]*)$"));
    static const QRegularExpression twips(QStringLiteral("^[0-9]+$"));
    // The letter must fit the direction: "W/2" is a rule for the left, where size is W, but for
    // the top it falls through to the refusal. The pattern wants a divisor that starts with 1 to
    // 9, so "W/0" is refused too.
    if (const QRegularExpressionMatch match = divided.match(rule); match.hasMatch() && match.captured(1) == size)
        return {QueryDesign::Place::Rule::Divided, match.captured(2).toInt()};
    if (twips.match(rule).hasMatch())
        return {QueryDesign::Place::Rule::Twips, rule.toInt()};
    // Centring works across the width only; "centred" for the top is refused.
    if (rule == QStringLiteral("centred") && size == u'W')
        return {QueryDesign::Place::Rule::Centred, 0};
    reader.refuse(QStringLiteral("unknown placement rule \"%1\" (known: %2/n, twips%3)")
                      .arg(rule, QString(size), size == u'W' ? QStringLiteral(", centred") : QString()));
}

QueryDesign::Caption CaptionOf(const DesignReader &reader, const QJsonValue &value, const QString &where,
                               bool hasWidth)
{
    // A width is either required or unknown, depending on hasWidth: a label must give one, while a
    // check box that gives one is refused.
    QStringList keys{QStringLiteral("name"), QStringLiteral("caption"), QStringLiteral("at")};
    if (hasWidth)
        keys << QStringLiteral("width");
    const QJsonObject object = reader.object(value, where, keys);
    QueryDesign::Caption caption;
    caption.name = reader.text(object, QStringLiteral("name"), where);
    caption.caption = reader.text(object, QStringLiteral("caption"), where);
    caption.at = reader.point(object.value(QStringLiteral("at")), where + QStringLiteral(" at"));
    if (hasWidth)
        caption.width = reader.whole(object.value(QStringLiteral("width")), where + QStringLiteral(" width"));
    return caption;
}

// The kinds of input a design may name, and the keys each takes besides
// its kind, name, place and width.
struct InputKind {
    const char *name;
    QueryDesign::Input::Kind kind;
    QStringList keys;
};

// InputOf finds the kind in this list and allows the common keys and those of its row, so "limit"
// on a list is refused as unknown. A new kind needs a row here and, for new keys, the code in
// InputOf that reads them.
const QList<InputKind> &InputKinds()
{
    using Kind = QueryDesign::Input::Kind;
    static const QList<InputKind> kinds{
        {"text", Kind::Text, {QStringLiteral("limit")}},
        {"list", Kind::List, {QStringLiteral("items"), QStringLiteral("current")}},
        {"comboBox", Kind::ComboBox, {QStringLiteral("items"), QStringLiteral("current")}},
        {"codePicker", Kind::CodePicker,
         {QStringLiteral("list"), QStringLiteral("lookup"), QStringLiteral("listKept"), QStringLiteral("copies")}},
    };
    return kinds;
}

QueryDesign::Input InputOf(const DesignReader &reader, const QJsonValue &value, const QString &table)
{
    // The kind is read before the object is checked, because the keys allowed depend on it. A
    // missing input has no kind and is refused just below.
    const QString kindName = value.toObject().value(QStringLiteral("kind")).toString();
    const auto kind = std::find_if(InputKinds().begin(), InputKinds().end(),
                                   [&](const InputKind &known) { return kindName == QLatin1String(known.name); });
    if (kind == InputKinds().end())
        reader.refuse(QStringLiteral("unknown kind of input \"%1\"").arg(kindName));
    const QJsonObject object =
        reader.object(value, QStringLiteral("an input of kind %1").arg(kindName),
                      QStringList{QStringLiteral("kind"), QStringLiteral("name"), QStringLiteral("at"),
                                  QStringLiteral("width")}
                          + kind->keys);
    QueryDesign::Input input;
    input.kind = kind->kind;
    input.name = reader.text(object, QStringLiteral("name"), QStringLiteral("an input"));
    input.at = reader.point(object.value(QStringLiteral("at")), input.name + QStringLiteral(" at"));
    input.width = reader.whole(object.value(QStringLiteral("width")), input.name + QStringLiteral(" width"));
    // Keys left out keep the defaults of Input. The check above has already refused keys of
    // another kind, so the kind need not be tested again here.
    if (object.contains(QStringLiteral("limit")))
        input.limit = reader.whole(object.value(QStringLiteral("limit")), input.name + QStringLiteral(" limit"));
    if (object.contains(QStringLiteral("items")))
        input.items = reader.texts(object.value(QStringLiteral("items")), input.name + QStringLiteral(" items"));
    if (object.contains(QStringLiteral("current")))
        input.current = reader.text(object, QStringLiteral("current"), input.name);
    // A list of A and B that opens on "C" is refused. Without a current text there is nothing to
    // check.
    if (!input.current.isEmpty() && !input.items.contains(input.current))
        reader.refuse(QStringLiteral("%1 opens on \"%2\", which it does not offer").arg(input.name, input.current));
    // The keys below belong to code pickers, for which list and lookup are required, so the other
    // kinds are complete here.
    if (input.kind != QueryDesign::Input::Kind::CodePicker)
        return input;

    input.list = reader.recordset(object, QStringLiteral("list"));
    input.lookup = reader.recordset(object, QStringLiteral("lookup"));
    input.listKept = reader.flag(object, QStringLiteral("listKept"), false);
    // Without the key the array is empty and the picker copies nothing.
    for (const QJsonValue &copy : object.value(QStringLiteral("copies")).toArray()) {
        const QStringList pair = reader.texts(copy, QStringLiteral("a copy"));
        if (pair.size() != 2)
            reader.refuse(QStringLiteral("a copy is a column and the input it goes into"));
        // The column is stored as its position in the table, but the target stays a name, because
        // its input may come later in the file. CheckCopies tests it once the criteria are
        // complete.
        input.copies.append({ColumnPosition(table, reader.column(pair[0])), pair[1]});
    }
    return input;
}

QueryDesign::Criterion CriterionOf(const DesignReader &reader, const QJsonValue &value, const QString &table)
{
    using Compare = QueryDesign::Criterion::Compare;
    const QString where = QStringLiteral("a criterion");
    const QJsonObject object = reader.object(
        value, where,
        {"box", "label", "compare", "input", "column", "columns", "afterQuery", "fromCaption", "opening", "bar"});
    QueryDesign::Criterion criterion;
    // Without the key the criterion compares for equality. The comparison decides which of the
    // other keys are required, refused and read below.
    criterion.compare = reader.choice<Compare>(object, QStringLiteral("compare"),
                                               {{QStringLiteral("equals"), Compare::Equals},
                                                {QStringLiteral("dayRange"), Compare::DayRange},
                                                {QStringLiteral("yearMonth"), Compare::YearMonth}},
                                               Compare::Equals);
    // The two sides are equal when both keys are there or both are missing, so past this point
    // exactly one of box and label is set. The choice of name below relies on that.
    if (object.contains(QStringLiteral("box")) == object.contains(QStringLiteral("label")))
        reader.refuse(QStringLiteral("a criterion has either a check box or, always taking part, a label"));
    if (object.contains(QStringLiteral("box")))
        criterion.box = CaptionOf(reader, object.value(QStringLiteral("box")), QStringLiteral("a box"), false);
    else
        criterion.label = CaptionOf(reader, object.value(QStringLiteral("label")), QStringLiteral("a label"), true);
    const QString name = criterion.box ? criterion.box->name : criterion.label->name;
    if (criterion.compare != Compare::Equals && !criterion.box)
        reader.refuse(name + QStringLiteral(": a range of days or a year and month has a check box"));
    // Refuses both ways: a key this comparison needs but lacks, and one that belongs to another. A
    // dayRange is refused without "column" and equally with "input".
    const auto needs = [&](const QString &key, bool needed) {
        if (object.contains(key) != needed)
            reader.refuse(QStringLiteral("%1: \"%2\" goes with %3")
                              .arg(name, key, needed ? QStringLiteral("this kind") : QStringLiteral("another kind")));
    };
    needs(QStringLiteral("input"), criterion.compare == Compare::Equals);
    needs(QStringLiteral("column"), criterion.compare != Compare::YearMonth);
    needs(QStringLiteral("columns"), criterion.compare == Compare::YearMonth);
    // Of these two, a range of days may leave out "fromCaption", which is then true, but must give
    // "opening".
    if (criterion.compare != Compare::DayRange && (object.contains("fromCaption") || object.contains("opening")))
        reader.refuse(name + QStringLiteral(": \"fromCaption\" and \"opening\" go with a range of days"));

    if (criterion.compare == Compare::Equals)
        criterion.input = InputOf(reader, object.value(QStringLiteral("input")), table);
    if (criterion.compare == Compare::YearMonth) {
        criterion.columns = reader.texts(object.value(QStringLiteral("columns")), name + QStringLiteral(" columns"));
        if (criterion.columns.size() != 2)
            reader.refuse(name + QStringLiteral(": the columns of the year and of the month"));
    } else {
        // The number of columns follows from the comparison: one here, two for a year and month,
        // the year's first.
        criterion.columns = {reader.text(object, QStringLiteral("column"), name)};
    }
    for (const QString &column : criterion.columns)
        reader.column(column);
    // Leaving the key out means the same as "keep".
    criterion.resetAfterQuery = reader.choice<bool>(
        object, QStringLiteral("afterQuery"), {{QStringLiteral("reset"), true}, {QStringLiteral("keep"), false}}, false);
    if (criterion.compare == Compare::DayRange) {
        criterion.fromCaption = reader.flag(object, QStringLiteral("fromCaption"), true);
        const QString opening = reader.text(object, QStringLiteral("opening"), name);
        // For "today" no date is stored, because the design is cached and a date fixed at reading
        // would go stale. Other texts must be real days: a 30 February gives an invalid date and
        // is refused.
        if (opening != QStringLiteral("today")) {
            criterion.opening = QDate::fromString(opening, Qt::ISODate);
            if (!criterion.opening->isValid())
                reader.refuse(QStringLiteral("%1 opens on \"%2\", neither a day (yyyy-MM-dd) nor today").arg(name, opening));
        }
    }
    if (object.contains(QStringLiteral("bar"))) {
        // A bar is optional, but one that is given needs its three numbers.
        const QList<int> bar = reader.numbers(object.value(QStringLiteral("bar")), 3, name + QStringLiteral(" bar"));
        criterion.bar = QueryDesign::Bar{bar[0], bar[1], bar[2]};
    }
    return criterion;
}

// Frame1 at the window's edges down to `bottom`; the buttons, the count line
// and the grid under it.
void LayOutUnderFrame(QueryDesign &design, int bottom)
{
    // With a size of 9000 by 6000 and bottom 1200, the frame is 8760 wide and 1080 high and the
    // buttons start at 1320. The grid starts at 1320 + 375 + 120 = 1815 and is 8760 by 4065, which
    // leaves 120 free below it.
    const int width = design.size.width();
    design.frame = QRect(120, 120, width - 240, bottom - 120);
    QueryDesign::Layout &layout = design.layout;
    layout.buttonsTop = bottom + 120;
    layout.count = QueryDesign::CountLine{layout.buttonsTop + 120, 120, 1800, 2160};
    // Both buttons are placed from the right edge, so they keep their distance from it in a window
    // of another width: 6345 and 7665 when it is 9000 wide.
    layout.queryLeft = width - 2655;
    layout.closeLeft = width - 1335;
    const int gridTop = layout.buttonsTop + 375 + 120;
    layout.grid = QRect(120, gridTop, width - 240, design.size.height() - gridTop - 120);
}

void LayOut(QueryDesign &design, const DesignReader &reader, const QJsonObject &object)
{
    // A design may have no frame, one given by its bottom or one given by its rect. The first and
    // last need a "layout" of their own; the bottom alone is enough to work one out.
    const QJsonValue frame = object.value(QStringLiteral("frame"));
    const QJsonObject frameObject = frame.isUndefined()
                                        ? QJsonObject()
                                        : reader.object(frame, QStringLiteral("the frame"),
                                                        {QStringLiteral("bottom"), QStringLiteral("rect")});
    if (frameObject.contains(QStringLiteral("bottom"))) {
        // The places worked out from the bottom would replace those in "layout" or "rect", so a
        // design that gives both is refused instead of one being dropped unnoticed.
        if (object.contains(QStringLiteral("layout")) || frameObject.contains(QStringLiteral("rect")))
            reader.refuse(QStringLiteral("a frame given by its bottom lays out what stands under it"));
        LayOutUnderFrame(design, reader.whole(frameObject.value(QStringLiteral("bottom")), QStringLiteral("bottom")));
        return;
    }
    if (frameObject.contains(QStringLiteral("rect")))
        design.frame = reader.rect(frameObject.value(QStringLiteral("rect")), QStringLiteral("the frame's rect"));
    // Reached when no bottom is given, and the layout is then required: a missing one is refused
    // as not an object.
    const QJsonObject layout = reader.object(object.value(QStringLiteral("layout")), QStringLiteral("the layout"),
                                             {QStringLiteral("count"), QStringLiteral("buttons"), QStringLiteral("grid")});
    // The count line may be left out; the buttons and the grid may not, as reading their missing
    // numbers is refused.
    if (layout.contains(QStringLiteral("count"))) {
        const QList<int> count = reader.numbers(layout.value(QStringLiteral("count")), 4, QStringLiteral("count"));
        design.layout.count = QueryDesign::CountLine{count[0], count[1], count[2], count[3]};
    }
    // The numbers are the top shared by both buttons, then the left of the query button and that
    // of the close button.
    const QList<int> buttons = reader.numbers(layout.value(QStringLiteral("buttons")), 3, QStringLiteral("buttons"));
    design.layout.buttonsTop = buttons[0];
    design.layout.queryLeft = buttons[1];
    design.layout.closeLeft = buttons[2];
    design.layout.grid = reader.rect(layout.value(QStringLiteral("grid")), QStringLiteral("the grid"));
}

// A picker's copies go into text boxes of the same window.
void CheckCopies(const QueryDesign &design, const DesignReader &reader)
{
    // Needs the complete list, since a picker may stand before the text box it copies into. A
    // criterion without copies passes straight through.
    for (const QueryDesign::Criterion &criterion : design.criteria)
        for (const auto &[position, into] : criterion.input.copies) {
            // The name alone is not enough. The test of compare leaves out criteria for which no
            // input was read, and the test of kind leaves out lists, combo boxes and pickers.
            const bool found = std::any_of(design.criteria.begin(), design.criteria.end(), [&](const auto &other) {
                return other.compare == QueryDesign::Criterion::Compare::Equals && other.input.name == into
                       && other.input.kind == QueryDesign::Input::Kind::Text;
            });
            if (!found)
                reader.refuse(QStringLiteral("%1 copies into \"%2\", which is no text box of the window")
                                  .arg(criterion.input.name, into));
        }
}

} // namespace

int QueryDesign::Place::of(int mainSize, int windowTwips) const
{
    switch (rule) {
    case Rule::Divided:
        // Whole-number division of the main size, without Twips: "W/2" of 801 gives 400.
        return mainSize / value;
    case Rule::Centred:
        // A window larger than the main size would get a negative place, so it starts at 0: with
        // 800 and a window of 1000, (800 - 1000) / 2 = -100 becomes 0. This is the one rule that
        // uses windowTwips.
        return std::max(0, (mainSize - Twips(windowTwips)) / 2);
    case Rule::Twips:
        break;
    }
    return Twips(value);
}

QueryDesign ParseQueryDesign(const QByteArray &json, const QString &file)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The table is not known yet, so a reader without one reports what is wrong with the JSON
    // itself.
    if (error.error != QJsonParseError::NoError)
        DesignReader(file, {}).refuse(QStringLiteral("no JSON at %1: %2").arg(error.offset).arg(error.errorString()));
    if (!document.isObject())
        DesignReader(file, {}).refuse(QStringLiteral("the design is not an object"));
    // The keys are checked before any is read, so a misspelt optional one such as "newestfirst" is
    // refused and does not quietly leave its default in force.
    const QJsonObject top = DesignReader(file, {}).object(
        document.object(), QStringLiteral("the design"),
        {"title", "table", "size", "place", "grid", "close", "frame", "layout", "criteria", "untickedKeepsInputs",
         "newestFirst", "queryAtLoad"});

    QueryDesign design;
    // Read first, because the reader used from here on checks columns against this table.
    design.table = DesignReader(file, {}).text(top, QStringLiteral("table"), QStringLiteral("the design"));
    const DesignReader reader(file, design.table);
    // Tested before the columns, so that a wrong table name is reported as such and not as a
    // missing column.
    if (!BookTable(design.table))
        reader.refuse(QStringLiteral("the book has no table \"%1\"").arg(design.table));
    design.title = reader.text(top, QStringLiteral("title"), QStringLiteral("the design"));
    const QList<int> size = reader.numbers(top.value(QStringLiteral("size")), 2, QStringLiteral("size"));
    // Must be set before LayOut, which works out the places under a frame from this size.
    design.size = QSize(size[0], size[1]);
    const QJsonObject place = reader.object(top.value(QStringLiteral("place")), QStringLiteral("place"),
                                            {QStringLiteral("left"), QStringLiteral("top")});
    design.left = PlaceOf(reader, reader.text(place, QStringLiteral("left"), QStringLiteral("place")), u'W');
    design.top = PlaceOf(reader, reader.text(place, QStringLiteral("top"), QStringLiteral("place")), u'H');
    design.gridName = reader.text(top, QStringLiteral("grid"), QStringLiteral("the design"));
    const QJsonObject close = reader.object(top.value(QStringLiteral("close")), QStringLiteral("close"),
                                            {QStringLiteral("name"), QStringLiteral("caption")});
    design.close = {reader.text(close, QStringLiteral("name"), QStringLiteral("close")),
                    reader.text(close, QStringLiteral("caption"), QStringLiteral("close"))};
    LayOut(design, reader, top);
    // toArray would turn a missing list into an empty one, so the list is tested here. An empty
    // list in the file is accepted.
    if (!top.value(QStringLiteral("criteria")).isArray())
        reader.refuse(QStringLiteral("the design needs its list of criteria"));
    // The criteria keep the order they have in the file.
    for (const QJsonValue &criterion : top.value(QStringLiteral("criteria")).toArray())
        design.criteria << CriterionOf(reader, criterion, design.table);
    CheckCopies(design, reader);
    design.untickedKeepsInputs = reader.flag(top, QStringLiteral("untickedKeepsInputs"), false);
    design.newestFirst = reader.flag(top, QStringLiteral("newestFirst"), false);
    design.queryAtLoad = reader.flag(top, QStringLiteral("queryAtLoad"), false);
    return design;
}

QueryDesign ReadQueryDesign(const QString &file)
{
    // A design does not change while the program runs: each is read once,
    // not at every opening of its window.
    static QHash<QString, QueryDesign> read;
    // Found by the file name exactly as given. The caller gets a copy, so changing it does not
    // change the cached design.
    if (const auto found = read.constFind(file); found != read.constEnd())
        return *found;
    QFile design(file);
    if (!design.open(QIODevice::ReadOnly))
        DesignReader(file, {}).refuse(design.errorString());
    // The right side is evaluated first, so a design that is refused leaves no entry behind and is
    // read again at the next call.
    return read[file] = ParseQueryDesign(design.readAll(), file);
}

QStringList QueryDesignFiles()
{
    QStringList files;
    // Takes the .json files directly in the folder, sorted by name, and returns whole paths that
    // ReadQueryDesign can open.
    for (const QString &name : QDir(DesignFolder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        files << DesignFolder + u'/' + name;
    return files;
}
