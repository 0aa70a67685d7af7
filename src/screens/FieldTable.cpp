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
    if (afterClear_)
        afterClear_();
}

void FieldTable::clearAll() const
{
    for (const TableField &field : fields_)
        if (field.kind == TableField::Kind::KeptFilled)
            ClearValue(field.control);
    clear();
}

void FieldTable::setLocked(bool locked) const
{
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
    for (const TableField &field : fields_)
        values << (Stored(field) ? EntryOf(field) : QVariant());
    return values;
}

QList<int> FieldTable::columns(const Recordset &rs) const
{
    QList<int> positions;
    for (const TableField &field : fields_)
        positions << (!Stored(field) ? -1 : field.name.isEmpty() ? field.position : rs.fieldPosition(field.name));
    return positions;
}

bool FieldTable::entered(int index) const
{
    return index >= 0 && index < fields_.size() && fields_[index].kind == TableField::Kind::Entered;
}

void FieldTable::reenter(const QVariantList &entries, const QList<int> &indexes) const
{
    for (const int i : indexes)
        if (i >= 0 && i < fields_.size() && i < entries.size() && Stored(fields_[i]))
            Show(fields_[i], entries[i]);
}

CodePicker *FieldTable::codePicker() const
{
    for (const TableField &field : fields_)
        if (auto *picker = qobject_cast<CodePicker *>(field.control))
            return picker;
    return nullptr;
}
