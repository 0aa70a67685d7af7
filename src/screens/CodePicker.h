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
// The maintenance and entry windows give these settings in their design
// files (the "picker" of the field CmbCode, see WindowDesign); the screen
// builds the picker from them and calls BindCodeList() at the window's bind
// moment (every Add of a maintenance window, every load of an entry window).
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

    // The entry and maintenance windows: the codes of 员工档案, kept for the
    // run, and the lookup of the chosen employee there.
    static CodePickerSettings Employees(LockKind listLock, Recordset &list, Recordset &lookup, QList<Copy> copies);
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
    void showPopup() override;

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
    bool tableViewSet_ = false;
};
