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
    QString table;
    Recordset *recordset = nullptr; // process-wide; opened by the first confirmation, then kept
    LockKind lock = LockKind::Optimistic;
    // The window's left and top from the main window's width and height.
    std::function<QPoint(int mainWidth, int mainHeight)> place;
    // Tells the failure; whatever it keeps pending is dropped afterwards.
    SaveFailurePolicy saveFailure;
};

// A window that adds one row per confirmation and stays open for the next.
// At load it places itself and binds its code picker's list.
//
// Confirm runs the window's check, opens the window's recordset if it is
// closed, starts a new row, fills it from the window's fields and stores
// it; then clears the window and says "数据已被保存". When opening, filling or storing fails,
// the window's save-failure policy tells the operator, then the new row is
// dropped whatever the failure (a busy book included), so that the next
// confirmation starts a row of its own; every entry stays as typed.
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
    // from).
    void useFields(FieldTable fields);
    // The window's checks before anything is written; false once the
    // operator has been told why.
    virtual bool CheckFields() { return true; }

    Recordset &recordset() const { return *settings_.recordset; }
    // Confirm, as the window's 确认 button runs it.
    void confirm();
    // A button of the window's row, 1215 x 375 twips at y = 4680.
    QPushButton *newButton(const QString &name, const QString &caption, int leftTwips);

private:
    void storeNewRow();
    void storeFailed(const DbError &error);

    EntrySettings settings_;
    FieldTable fields_;
};
