#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class Recordset;

// What tells one tab of the family from another: its table, the names of
// its controls and its texts.
struct NameListTabSetup {
    struct Control {
        const char *name;
        QString caption;
    };

    QString caption;
    QString table; // column 0 holds the name the tab keeps
    const char *panel;
    Control label;
    const char *box;
    Control add;
    Control edit;
    Control remove;
    Control move;
    Control save; // hidden at first, in the move button's place
    Control close;
    QString saveRefused;
    QString lastRow;
    QString deleteTitle;
};

// One tab that keeps a short list of names in one table: a name box that
// shows the current row, and buttons to add, edit, delete and step through
// the rows. The list is a process-wide recordset that outlives the tab, so
// its current row survives the closing of the window.
class NameListTab : public QWidget {
    Q_OBJECT
public:
    NameListTab(const NameListTabSetup &setup, Recordset &list, QWidget *parent = nullptr);

    // Opens the list if it is closed and shows its current row. Throws DbError.
    void openList();
    // The unload step: a pending addition or change goes, nothing is stored.
    void dropPendingChange();

signals:
    void closeRequested();

private:
    void CmdAdd_Click();
    void CmdEdit_Click();
    void CmdDelete_Click();
    void CmdMove_Click();
    void CmdSave_Click();
    void CmdClose_Click();

    void ShowRecord();
    void SetEditButtons();
    void SetBrowseButtons();
    // Steps to the following row, or to the first one past the last, and shows it.
    void ShowFollowingRecord();

    const NameListTabSetup setup_;
    Recordset &list_;
    bool editing_ = false;

    QWidget *Picture;
    QLabel *LblName;
    QLineEdit *TxtName;
    QPushButton *CmdAdd;
    QPushButton *CmdEdit;
    QPushButton *CmdDelete;
    QPushButton *CmdMove;
    QPushButton *CmdSave;
    QPushButton *CmdClose;
};
