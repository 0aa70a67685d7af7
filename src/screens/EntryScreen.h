#pragma once

#include "platform/Recordset.h"
#include "screens/FieldTable.h"
#include "screens/SaveFailurePolicy.h"
#include "shell/TaskWindow.h"

#include <QPoint>
#include <QString>
#include <functional>

class DbError;
class QPushButton;

// What one entry window does its own way: the table its confirmations add
// rows to, its place, and how it tells a failed store.
struct EntrySettings {
    struct Button {
        QString name;
        QString caption;
        int leftTwips = 0;
    };

    QString title; // shown in 宋体 9 pt
    QString table;
    Recordset *recordset = nullptr; // process-wide; opened by the first confirmation, then kept
    LockKind lock = LockKind::Optimistic;
    // The window's left and top from the main window's width and height.
    std::function<QPoint(int mainWidth, int mainHeight)> place;
    // Tells the failure; whatever it keeps pending is dropped afterwards,
    // unless the connection failed (see EntryScreen).
    SaveFailurePolicy saveFailure;
    // The window's 确认 (its default button) and its 返回, 1215 x 375 twips
    // at y = 4680.
    Button confirm;
    Button back;
};

// A window that adds one row per confirmation and stays open for the next.
// At load it places itself and binds its code picker's list.
//
// Confirm runs the window's check, opens the window's recordset if it is
// closed, starts a new row, fills it from the window's fields and stores
// it; then clears the window and says "数据已被保存". When opening, filling
// or storing fails, the window's save-failure policy tells the operator,
// then the new row is dropped whatever the failure (a busy book included), so that the next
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

    // Called by the window once its fields exist: the table the new row is
    // filled from (every stored field into its column) and the window
    // emptied by after a stored row. Its code picker's list is bound at
    // every load (the window's picker settings say where the list comes
    // from). The two buttons are added then, so that Tab reaches them
    // after the fields.
    void useFields(FieldTable fields);
    // The window's checks before anything is written; false once the
    // operator has been told why.
    virtual bool CheckFields() { return true; }

    void closeEvent(QCloseEvent *event) override;

private:
    Recordset &recordset() const { return *settings_.recordset; }
    QPushButton *newButton(const EntrySettings::Button &button);
    void confirm();
    void storeNewRow();
    void storeFailed(const DbError &error);

    void CmdOK_Click();
    void CmdRetrun_Click();

    EntrySettings settings_;
    FieldTable fields_;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdRetrun = nullptr;
};
