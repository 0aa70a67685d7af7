#pragma once

#include "platform/Recordset.h"
#include "screens/FieldTable.h"
#include "screens/SaveFailurePolicy.h"
#include "shell/TaskWindow.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class RecordGrid;

// What one maintenance window does its own way: its table recordset, its
// place, its button row, and what it tells when a save fails.
struct MaintenanceSettings {
    // OpenIfClosed keeps the recordset as it was left; Reopen starts again
    // at the first row; ReopenOnSameRow takes in the rows stored since the
    // last load (by other windows too) and continues on the row left current.
    enum class AtLoad { OpenIfClosed, Reopen, ReopenOnSameRow };

    struct Button {
        QString name;
        QString caption;
        int leftTwips = 0;
    };
    struct ButtonRow {
        std::optional<Button> add; // windows that add no rows have none
        Button edit, del, move;
        Button save; // stands in the move button's place; its leftTwips is unused
        Button back;
        int topTwips = 0;

        // CmdAdd, CmdEdit, CmdDel, CmdMove (CmdSave), CmdRetrun at x = 120,
        // 1560, 3000, 4440, 5880.
        static ButtonRow Standard(int topTwips);
    };

    QString title; // shown in 宋体 9 pt
    QString table;
    Recordset *recordset = nullptr; // the window's process-wide variable
    LockKind lock = LockKind::Optimistic;
    AtLoad atLoad = AtLoad::OpenIfClosed;
    // The window's left and top from the main window's width and height.
    std::function<QPoint(int mainWidth, int mainHeight)> place;
    ButtonRow buttons;
    QString savedText = QStringLiteral("数据已保存");
    SaveFailurePolicy saveFailure; // a failed store of the pending row
};

// A window that shows one row of one table at a time and lets the operator
// step through the rows, add, change and delete them, and close it.
//
// It is browsing or editing. Add starts a new pending row, Edit lets the
// fields change the current row; Save runs the window's checks, copies the
// fields into the row (a fresh pending row again if a refused addition was
// cancelled) and stores it, then steps to the next row. A change refused
// because another desk changed the row since it was read puts the operator's
// own changes over the row as that desk stored it: where both changed a
// column it asks, showing both values, whether to store over that desk's
// (No drops the entries and shows the stored row); what only that desk
// changed is kept and told. A row deleted meanwhile is told as deleted and
// the window browses on. Deleting the last row leaves the fields empty, as
// an empty table shows them. Closing the window drops
// whatever is pending. A window with a list tab shows the whole table there
// as it stood at the last tick of Tmr (6000 ms) or click of the hidden
// CmdRefresh; a tick reads nothing while the list is hidden, one when
// nothing changed reads and repaints nothing, and one after a change counts
// the table off the window's thread, the list showing its rows meanwhile.
class MaintenanceScreen : public TaskWindow {
    Q_OBJECT
public:
    bool load() override;

protected:
    explicit MaintenanceScreen(MaintenanceSettings settings, QWidget *parent = nullptr);

    // Called by the window once its fields exist: the table the screen's
    // procedures read. ShowRecord copies every column of the current row
    // into its control; ClearFields empties the texts and sets the date
    // pickers to today (the screen then sets the count line after either);
    // UnlockFields / LockFields make every entered field editable /
    // read-only; SaveFields writes every control's value, untrimmed, into
    // its column of the current row without storing it.
    void useFields(FieldTable fields);
    // The window's checks before anything is written; false once
    // refuseEntries has told the operator why.
    virtual bool CheckFields() { return true; }
    // Add's last step: fill the item lists of the window's bound pickers.
    virtual void BindPickLists() {}

    Recordset &recordset() const { return *settings_.recordset; }
    // A failed check: the window's text titled "验证失败", then tab 1 of a
    // tabbed window in front.
    void refuseEntries(const QString &text);

    // For the windows with a list tab: the tab strip, 7005 x 5175 twips at
    // (120, 240), with a page for each caption; the list page comes last.
    QTabWidget *newTabStrip(const QString &name, const QStringList &pageCaptions);
    // For the windows with a list tab: adds the last page, holding the grid,
    // to the tab strip, and the hidden CmdRefresh and the timer Tmr.
    void addListTab(QTabWidget *tabStrip, const QString &caption, const QString &gridName);
    // The count line "当前记录共" LblCount "条" at that place on a page.
    void addCountLine(QWidget *page, int leftTwips, int topTwips);

    void closeEvent(QCloseEvent *event) override;

private:
    void ShowRecord();
    void ClearFields();
    void UnlockFields();
    void LockFields();
    void SaveFields();
    QPushButton *newButton(const MaintenanceSettings::Button &button, int leftTwips);
    void putButtonsLastInTabOrder();
    void SetEditButtons();
    void SetBrowseButtons();
    // Whether it opened the recordset now: its row was then read just now.
    bool openRecordset();
    // ShowRecord / ClearFields, then the count line.
    void showRecordAndCount();
    void clearFieldsAndCount();
    // No row left to show: every field empty (also those ClearFields
    // leaves), then the count line.
    void showNoRow();
    void moveStep();
    void frontTab(int index);
    void saveSucceeded();
    void saveFailed(const DbError &error);
    void saveWithoutRow();
    // Another desk changed or deleted the row since this window read it.
    void saveOverOtherDesk();
    void deleteRefusedAsChanged();
    // The current row's values as stored now, or nothing when it was deleted.
    std::optional<QVariantList> storedRow();
    QStringList columnNames() const;
    void showRowAfterDeleted();
    void browseAgain();

    void CmdAdd_Click();
    void CmdEdit_Click();
    void CmdDel_Click();
    void CmdMove_Click();
    void CmdSave_Click();
    void CmdRetrun_Click();
    void CmdRefresh_Click();
    void Tmr_Timer();
    // Refills the list grid; a hidden one only when `evenHidden`, otherwise
    // once it is shown.
    void refreshList(bool evenHidden);

    MaintenanceSettings settings_;
    FieldTable fields_;
    bool adding_ = false; // this editing began with Add
    QVariantList editedFrom_; // what the fields held when Edit began
    bool reportingRefreshFailure_ = false;
    QPushButton *CmdAdd = nullptr;
    QPushButton *CmdEdit;
    QPushButton *CmdDel;
    QPushButton *CmdMove;
    QPushButton *CmdSave;
    QPushButton *CmdRetrun;
    QTabWidget *tabStrip_ = nullptr;
    RecordGrid *listGrid_ = nullptr;
    QPushButton *CmdRefresh = nullptr;
    QTimer *Tmr = nullptr;
    QLabel *LblCount = nullptr;
};
