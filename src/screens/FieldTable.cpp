/*
 * Moves values between a window's controls and the columns of a recordset row, driven by one list
 * of fields whose kinds decide which operations touch them. show() fills the controls from the row
 * and save() writes them back. entries() takes a snapshot that changedSince(), byColumn() and
 * reenter() match to the fields by index, so a snapshot only fits the table it came from.
 */
#include "screens/FieldTable.h"

#include "platform/Recordset.h"
#include "screens/CodePicker.h"
#include "screens/Fields.h"

namespace {

bool Stored(const TableField &field)
{
    return field.kind != TableField::Kind::Unstored;
}

QVariant ColumnOf(const Recordset &rs, const TableField &field)
{
    return field.name.isEmpty() ? rs.field(field.position) : rs.field(field.name);
}

// Gives -1 for an unstored field; callers check the result against both ends of the row before
// using it.
int ColumnPosition(const Recordset &rs, const TableField &field)
{
    if (!Stored(field))
        return -1;
    return field.name.isEmpty() ? field.position : rs.fieldPosition(field.name);
}

// FieldValue gives back the very value put in as long as the control still shows it, so an
// untouched field is saved as it was read.
QVariant EntryOf(const TableField &field)
{
    const auto *picker = qobject_cast<const CodePicker *>(field.control);
    return picker ? QVariant(picker->code()) : FieldValue(field.control);
}

void Show(const TableField &field, const QVariant &value)
{
    // The picker shows a stored code without reading its list.
    if (auto *picker = qobject_cast<CodePicker *>(field.control))
        picker->showCode(value);
    else
        ShowValue(field.control, value);
}

} // namespace

FieldTable::FieldTable(QList<TableField> fields, std::function<void()> afterClear)
    : fields_(std::move(fields)), afterClear_(std::move(afterClear))
{
}

void FieldTable::show(const Recordset &rs) const
{
    for (const TableField &field : fields_)
        if (Stored(field))
            Show(field, ColumnOf(rs, field));
}

void FieldTable::clear() const
{
    for (const TableField &field : fields_)
        if (field.kind != TableField::Kind::KeptFilled)
            ClearValue(field.control);
    // Runs last, so that values the window fills in here are not wiped by the loop.
    if (afterClear_)
        afterClear_();
}

void FieldTable::clearAll() const
{
    // The kept fields go first, so that clear() runs afterClear_ once, with every field already
    // empty.
    for (const TableField &field : fields_)
        if (field.kind == TableField::Kind::KeptFilled)
            ClearValue(field.control);
    clear();
}

void FieldTable::setLocked(bool locked) const
{
    // Filled boxes are left out, since unlocking them with the rest would let the operator type
    // into them.
    for (const TableField &field : fields_)
        if (field.kind == TableField::Kind::Entered)
            SetReadOnly(field.control, locked);
}

void FieldTable::save(Recordset &rs) const
{
    for (const TableField &field : fields_) {
        if (!Stored(field))
            continue;
        const QVariant value = EntryOf(field);
        if (field.name.isEmpty())
            rs.setField(field.position, value);
        else
            rs.setField(field.name, value);
    }
}

QVariantList FieldTable::entries() const
{
    QVariantList values;
    // An unstored field still takes a place, which keeps index i of the result on fields_[i].
    for (const TableField &field : fields_)
        values << (Stored(field) ? EntryOf(field) : QVariant());
    return values;
}

QList<int> FieldTable::changedSince(const QVariantList &before) const
{
    const QVariantList now = entries();
    QList<int> changed;
    // A field past the end of `before` counts as changed: with three fields and two earlier
    // values, index 2 is always reported.
    for (int i = 0; i < now.size(); ++i)
        if (i >= before.size() || now[i] != before[i])
            changed << i;
    return changed;
}

QVariantList FieldTable::byColumn(const QVariantList &entries, const Recordset &rs) const
{
    // Starts with one invalid value per column. Where two fields share a column, the later one
    // wins.
    QVariantList values(rs.fieldCount());
    for (int i = 0; i < fields_.size() && i < entries.size(); ++i)
        if (const int column = ColumnPosition(rs, fields_[i]); column >= 0 && column < values.size())
            values[column] = entries[i];
    return values;
}

QList<bool> FieldTable::enteredColumns(const Recordset &rs) const
{
    QList<bool> entered(rs.fieldCount(), false);
    // With four columns, an entered field at 0 and a filled one at 2, only column 0 becomes true.
    for (const TableField &field : fields_)
        if (const int column = ColumnPosition(rs, field); column >= 0 && column < entered.size())
            entered[column] = field.kind == TableField::Kind::Entered;
    return entered;
}

void FieldTable::reenter(const QVariantList &entries, const QList<int> &indexes) const
{
    // Unstored fields are skipped because their entry holds no value, and showing that would blank
    // the control.
    for (const int i : indexes)
        if (i >= 0 && i < fields_.size() && i < entries.size() && Stored(fields_[i]))
            Show(fields_[i], entries[i]);
}

CodePicker *FieldTable::codePicker() const
{
    // The first picker in field order is the one returned.
    for (const TableField &field : fields_)
        if (auto *picker = qobject_cast<CodePicker *>(field.control))
            return picker;
    return nullptr;
}
