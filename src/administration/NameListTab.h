#pragma once

#include "shell/Form.h"

#include <QJsonObject>
#include <QWidget>

class QLineEdit;
class QPushButton;
class DbError;
class Recordset;

// One tab that keeps a short list of names in one table: a name box that
// shows the current row, and buttons to add, edit, delete and step through
// the rows. The list is a process-wide recordset that outlives the tab, so
// its current row survives the closing of the window. What tells one tab of
// the family from another is its description: its "caption", its "table"
// (column 0 holds the name the tab keeps), its controls, found by role
// ("name", "add", "edit", "remove", "move", "save" (hidden at first, in the
// move button's place) and "close"), and its texts "saveRefused", "lastRow"
// and "deleteTitle".
class NameListTab : public QWidget {
    Q_OBJECT
public:
    NameListTab(const QJsonObject &description, Recordset &list, QWidget *parent = nullptr);

    QString caption() const { return form_.text(QStringLiteral("caption")); }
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
    // While editing, only the save button and the name box take work.
    void showButtonsFor(bool editing);
    // Steps to the following row, or to the first one past the last, and shows it.
    void ShowFollowingRecord();
    // A refused change: a book out of reach is told as such, anything else
    // as the tab's text `refusal` ("saveRefused", "lastRow").
    void refuse(const DbError &error, const QString &refusal);
    void tellRefused(const QString &refusal);

    const Form form_;
    Recordset &list_;
    bool editing_ = false;

    QLineEdit *TxtName;
    QPushButton *CmdAdd;
    QPushButton *CmdEdit;
    QPushButton *CmdDelete;
    QPushButton *CmdMove;
    QPushButton *CmdSave;
    QPushButton *CmdClose;
};
