#pragma once

#include "platform/Recordset.h"
#include "screens/LockableComboBox.h"

#include <QList>
#include <QString>

class CodeListModel;

// How one window uses its employee-code picker.
//
// The list: every row of `listTable`'s column 员工编号, in the engine's
// order, one entry per row (a table other than 员工档案 lists a code once for
// each row that holds it). Only the codes are read, and only those the list
// shows. The lookup: on a choice from the list or a typed code, the rows of
// `lookupTable` whose 员工编号 equals the picker's text, untrimmed, passed as a
// bound parameter; the columns of `copies` from its first row go, by
// position and in that order, into their boxes as text (a column without
// value as the empty text). A code that matches no row empties the boxes,
// so that no code is ever shown beside another employee's name; the empty
// code leaves them as they are (a window that puts it in says in its own
// steps what the boxes show).
//
// Example, the attendance window:
//     CodePickerSettings picker;
//     picker.listTable = QStringLiteral("员工档案");
//     picker.listLock = LockKind::Pessimistic;
//     picker.source = CodePickerSettings::Source::KeptForTheRun;
//     picker.list = &ModMain::Rs().CheckCodeList;
//     picker.lookup = &ModMain::Rs().CheckCodeLookup;
//     picker.lookupTable = QStringLiteral("员工档案");
//     picker.copies = {{1, TxtName}, {2, CmbSex}, {18, TxtTiltle}, {16, TxtBranch}};
//     CmbCode = new CodePicker(picker, parent);
// and the window calls CmbCode->BindCodeList() at its bind moment (every
// Add: from BindPickLists; at load: from its load handler).
struct CodePickerSettings {
    enum class Source {
        KeptForTheRun,  // opened at the first bind of the run and kept; each
                        // later bind brings it up to date if the book changed
        ReopenedAtBind, // closed if open and opened again at every bind
    };
    struct Copy {
        int position;  // column of the lookup table
        QWidget *box;  // a QLineEdit, made read-only for good by the picker
    };

    QString listTable;
    LockKind listLock = LockKind::Pessimistic;
    Source source = Source::KeptForTheRun;
    // The query windows: a table without rows gives the picker no list, and
    // the picker's text becomes the empty text.
    bool bindOnlyIfRows = false;
    Recordset *list = nullptr;   // the window's process-wide row source
    Recordset *lookup = nullptr; // the window's process-wide lookup result
    QString lookupTable;         // empty: no lookup (the picker only shows and takes a code)
    QList<Copy> copies;
    // Whether the operator may type a code; otherwise it is chosen from the
    // list only (the entry and query windows).
    bool typedCode = true;
};

// The employee-code picker CmbCode: an editable combo box over a lazily read
// list of codes. Its text is its value; it can show any stored code, with or
// without a list, and never completes what is typed. It is locked and
// unlocked like the other fields (LockableComboBox::setReadOnly).
class CodePicker : public LockableComboBox {
    Q_OBJECT
public:
    CodePicker(CodePickerSettings settings, QWidget *parent = nullptr);

    // Opens the row source as the settings say and makes it the list,
    // keeping the text shown. Throws DbError.
    void BindCodeList();
    // Shows a stored code (null: the empty text) without reading the list
    // and without a lookup.
    void showCode(const QVariant &code);
    QString code() const { return currentText(); }

protected:
    // A code chosen from the list only: a click on the text opens the list.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LookUpCode();
    void openList();
    void CmbCode_Activated();
    void CmbCode_TextEdited();

    CodePickerSettings settings_;
    CodeListModel *model_;
    QStringList copiedColumns_;
};
