#pragma once

#include "platform/Recordset.h"
#include "screens/SaveFailurePolicy.h"
#include "shell/TaskWindow.h"

#include <QPoint>
#include <QString>
#include <functional>

class CodePicker;
class DbError;
class QPushButton;

// What one entry window does its own way: the table its confirmations add
// rows to, its place, and how it tells a failed store.
struct EntrySettings {
    QString table;
    Recordset *recordset = nullptr; // process-wide; opened by the first confirmation, then kept
    LockKind lock = LockKind::Optimistic;
    // The window's left and top from the main window's width and height.
    std::function<QPoint(int mainWidth, int mainHeight)> place;
    // Tells the failure; whatever it keeps pending is dropped afterwards,
    // unless the connection failed (see EntryScreen).
    SaveFailurePolicy saveFailure;
};

// A window that adds one row per confirmation and stays open for the next.
// At load it places itself and binds its code picker's list.
//
// Confirm runs the window's check, opens the window's recordset if it is
// closed, starts a new row, fills it (SaveFields) and stores it; then clears
// the window and says "数据已被保存". When opening, filling or storing fails,
// the window's save-failure policy tells the operator, then the new row is
// dropped whatever the failure (a busy book included), so that the next
// confirmation starts a row of its own; every entry stays as typed. Only
// where the connection to the book's server failed does the row stay
// pending, and the next confirmation fills and stores it: a commit whose
// answer the broken connection lost may have stored it, and the recordset
// finds that out before it stores again. Closing the window drops a
// pending row.
class EntryScreen : public TaskWindow {
    Q_OBJECT
public:
    bool load() override;

protected:
    explicit EntryScreen(EntrySettings settings, QWidget *parent = nullptr);

    // The window's employee-code picker, whose list is bound at every load
    // (the window's picker settings say where the list comes from).
    virtual CodePicker *codePicker() const = 0;
    // The window's checks before anything is written; false once the
    // operator has been told why.
    virtual bool CheckFields() { return true; }
    // Writes every control's value into its column of the new row.
    virtual void SaveFields() = 0;
    // Empties the window after a stored row.
    virtual void ClearFields() = 0;

    Recordset &recordset() const { return *settings_.recordset; }
    // Confirm, as the window's 确认 button runs it.
    void confirm();
    // A button of the window's row, 1215 x 375 twips at y = 4680.
    QPushButton *newButton(const QString &name, const QString &caption, int leftTwips);

    void closeEvent(QCloseEvent *event) override;

private:
    void storeNewRow();
    void storeFailed(const DbError &error);

    EntrySettings settings_;
};
