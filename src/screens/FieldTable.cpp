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

} // namespace

FieldTable::FieldTable(QList<TableField> fields, std::function<void()> afterClear)
    : fields_(std::move(fields)), afterClear_(std::move(afterClear))
{
}

void FieldTable::show(const Recordset &rs) const
{
    for (const TableField &field : fields_) {
        if (!Stored(field))
            continue;
        // The picker shows a stored code without reading its list.
        if (auto *picker = qobject_cast<CodePicker *>(field.control))
            picker->showCode(ColumnOf(rs, field));
        else
            ShowValue(field.control, ColumnOf(rs, field));
    }
}

void FieldTable::clear() const
{
    for (const TableField &field : fields_)
        if (field.kind != TableField::Kind::KeptFilled)
            ClearValue(field.control);
    if (afterClear_)
        afterClear_();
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
        const auto *picker = qobject_cast<const CodePicker *>(field.control);
        const QVariant value = picker ? QVariant(picker->code()) : FieldValue(field.control);
        if (field.name.isEmpty())
            rs.setField(field.position, value);
        else
            rs.setField(field.name, value);
    }
}

CodePicker *FieldTable::codePicker() const
{
    for (const TableField &field : fields_)
        if (auto *picker = qobject_cast<CodePicker *>(field.control))
            return picker;
    return nullptr;
}
