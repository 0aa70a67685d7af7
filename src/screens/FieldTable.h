#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

class CodePicker;
class Recordset;
class QWidget;

// One control of a window and the column of the window's table it stands for.
struct TableField {
    enum class Kind {
        Entered,    // typed or picked: shown, stored, cleared, locked and unlocked with the others
        Filled,     // written by the window itself (a box the code picker fills, a worked-out
                    // value): shown, stored and cleared, but the operator never edits it
        KeptFilled, // as Filled, but clearing the window leaves it as it is
        Unstored,   // filled by the window, tied to no column: only cleared
    };

    // The column by position (an unstored field: -1), or by name.
    TableField(QWidget *control, int position, Kind kind = Kind::Entered)
        : control(control), position(position), kind(kind)
    {
    }
    TableField(QWidget *control, const QString &name) : control(control), name(name) {}

    QWidget *control;
    int position = -1;
    Kind kind = Kind::Entered;
    QString name; // where given, the column is reached by this name
};

// The fields of a window, in column order, read by the shared screens to
// show the current row, clear the window, lock and unlock it, and store
// its values into the row. The code picker shows and gives its code as
// text; the others as the Fields functions say.
class FieldTable {
public:
    FieldTable() = default;
    // `afterClear` is what a clear sets off once every field is empty.
    explicit FieldTable(QList<TableField> fields, std::function<void()> afterClear = {});

    void show(const Recordset &rs) const;
    void clear() const;
    // As clear(), the fields a clear leaves as they are included: for a
    // window left without any row, which shows nothing of a row.
    void clearAll() const;
    void setLocked(bool locked) const;
    // Every stored field, untrimmed, into its column; nothing is stored yet.
    void save(Recordset &rs) const;
    // What each field would store now, in the fields' order (an unstored
    // field: no value).
    QVariantList entries() const;
    // The fields, by their place in the table, whose value differs from
    // `before` (earlier entries()).
    QList<int> changedSince(const QVariantList &before) const;
    // Puts the fields at `indexes` back to those of `entries`, as typed, so
    // that save() stores them; nothing else changes.
    void reenter(const QVariantList &entries, const QList<int> &indexes) const;
    // `entries` by column of `rs` (a column without a field: no value), and
    // per column whether the operator enters it (rather than the window
    // filling or working it out).
    QVariantList byColumn(const QVariantList &entries, const Recordset &rs) const;
    QList<bool> enteredColumns(const Recordset &rs) const;
    // The window's employee-code picker, if it has one.
    CodePicker *codePicker() const;

private:
    QList<TableField> fields_;
    std::function<void()> afterClear_;
};
