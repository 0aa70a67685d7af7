/*
 * Runs the tab over the shared recordset in two states, browsing and editing, told apart by
 * editing_. Add and edit enter the editing state; a successful save or dropPendingChange leaves
 * it, and the buttons follow. Typed text waits in the name box and reaches column 0 only on save.
 * Most handlers catch DbError and tell it, while openList lets it pass to its caller.
 */
#include "administration/NameListTab.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "platform/Recordset.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// To the following row, or to the first one past the last.
void StepRound(Recordset &list)
{
    // From the last of three rows, moveNext reaches the end and moveFirst returns to the first. A
    // list already past its end goes straight to the first row.
    if (!list.eof())
        list.moveNext();
    if (list.eof())
        list.moveFirst();
}

} // namespace

NameListTab::NameListTab(const QJsonObject &description, Recordset &list, QWidget *parent)
    : QWidget(parent), form_(this, description), list_(list)
{
    TxtName = form_.get<QLineEdit>(QStringLiteral("name"));
    CmdAdd = form_.onClick(QStringLiteral("add"), this, &NameListTab::CmdAdd_Click);
    CmdEdit = form_.onClick(QStringLiteral("edit"), this, &NameListTab::CmdEdit_Click);
    CmdDelete = form_.onClick(QStringLiteral("remove"), this, &NameListTab::CmdDelete_Click);
    CmdMove = form_.onClick(QStringLiteral("move"), this, &NameListTab::CmdMove_Click);
    CmdSave = form_.onClick(QStringLiteral("save"), this, &NameListTab::CmdSave_Click);
    CmdClose = form_.onClick(QStringLiteral("close"), this, &NameListTab::CmdClose_Click);
    // Has to come last, since it uses the name box and the six buttons fetched above.
    SetBrowseButtons();
}

void NameListTab::openList()
{
    if (!list_.isOpen())
        list_.openTable(form_.text(QStringLiteral("table")), ModMain::DBConn(), LockKind::Pessimistic);
    ShowRecord();
}

void NameListTab::dropPendingChange()
{
    if (!editing_)
        return;
    list_.cancelUpdate();
    SetBrowseButtons();
}

void NameListTab::CmdAdd_Click()
{
    try {
        // The buttons change only after this succeeds, so a failed addNew leaves the tab browsing
        // with its row still shown.
        list_.addNew();
    } catch (const DbError &error) {
        ReportFailure(error);
        return;
    }
    TxtName->clear();
    SetEditButtons();
}

void NameListTab::CmdEdit_Click()
{
    // An empty list has no row to change.
    if (list_.eof())
        return;
    // The recordset is not touched yet; the row first changes at setField in CmdSave_Click.
    SetEditButtons();
}

void NameListTab::CmdSave_Click()
{
    try {
        // Serves both additions and edits: the name goes to the row addNew began, or else to the
        // current one. Spaces at either end are cut before storing.
        list_.setField(0, TxtName->text().trimmed());
        list_.update();
    } catch (const DbError &error) {
        // The pending change stays, so a corrected name can be saved next.
        refuse(error, QStringLiteral("saveRefused"));
        return;
    }
    ShowMessage(QStringLiteral("数据已保存"), QStringLiteral("保存成功"));
    SetBrowseButtons();
}

void NameListTab::CmdMove_Click()
{
    ShowFollowingRecord();
}

void NameListTab::CmdDelete_Click()
{
    // An empty list has no row to delete.
    if (list_.eof())
        return;
    if (ShowMessage(QStringLiteral("确定要删除吗？"), form_.text(QStringLiteral("deleteTitle")), MessageIcon::Information, MessageButtons::YesNo)
        != MessageAnswer::Yes)
        return;
    // The list keeps at least one row: with two rows a deletion goes ahead, with one it is
    // refused.
    if (list_.recordCount() == 1) {
        tellRefused(QStringLiteral("lastRow"));
        return;
    }
    try {
        list_.deleteCurrent();
    } catch (const DbError &error) {
        refuse(error, QStringLiteral("lastRow"));
        return;
    }
    ShowFollowingRecord();
}

void NameListTab::CmdClose_Click()
{
    emit closeRequested();
}

void NameListTab::refuse(const DbError &error, const QString &refusal)
{
    if (!ReportIfUnavailable(error))
        tellRefused(refusal);
}

void NameListTab::tellRefused(const QString &refusal)
{
    ShowMessage(form_.text(refusal), QStringLiteral("验证错误"));
}

void NameListTab::ShowFollowingRecord()
{
    try {
        StepRound(list_);
        ShowRecord();
    } catch (const DbError &error) {
        ReportFailure(error);
    }
}

void NameListTab::ShowRecord()
{
    // With no current row the box is emptied instead of a field being read.
    TxtName->setText(list_.eof() ? QString() : list_.field(0).toString());
}

void NameListTab::SetEditButtons()
{
    showButtonsFor(true);
    TxtName->setFocus();
}

void NameListTab::SetBrowseButtons()
{
    showButtonsFor(false);
}

void NameListTab::showButtonsFor(bool editing)
{
    // The flag is set together with the buttons so that dropPendingChange agrees with what the
    // operator sees. The close button is disabled while editing, so it cannot ask for closing with
    // a change pending.
    editing_ = editing;
    TxtName->setReadOnly(!editing);
    for (QPushButton *button : {CmdAdd, CmdEdit, CmdDelete, CmdMove})
        button->setVisible(!editing);
    CmdSave->setVisible(editing);
    CmdClose->setEnabled(!editing);
}
