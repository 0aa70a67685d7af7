#include "administration/NameListTab.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "platform/Recordset.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QPushButton *Button(QWidget *page, const NameListTabSetup::Control &control, int top)
{
    auto *button = new QPushButton(control.caption, page);
    button->setObjectName(QLatin1String(control.name));
    button->setGeometry(Twips(3360), Twips(top), Twips(1215), Twips(375));
    button->setAutoDefault(false);
    return button;
}

} // namespace

NameListTab::NameListTab(const NameListTabSetup &setup, Recordset &list, QWidget *parent)
    : QWidget(parent), setup_(setup), list_(list)
{
    Picture = new QWidget(this);
    Picture->setObjectName(QLatin1String(setup.panel));
    Picture->setGeometry(Twips(120), Twips(240), Twips(3015), Twips(2415));
    LblName = new QLabel(setup.label.caption, Picture);
    LblName->setObjectName(QLatin1String(setup.label.name));
    LblName->setGeometry(Twips(120), Twips(1020), Twips(1035), Twips(270));
    TxtName = new QLineEdit(Picture);
    TxtName->setObjectName(QLatin1String(setup.box));
    TxtName->setGeometry(Twips(1200), Twips(1005), Twips(1695), Twips(270));
    TxtName->setMaxLength(20);

    CmdAdd = Button(this, setup.add, 240);
    CmdEdit = Button(this, setup.edit, 720);
    CmdDelete = Button(this, setup.remove, 1200);
    CmdMove = Button(this, setup.move, 1680);
    CmdSave = Button(this, setup.save, 1680);
    CmdClose = Button(this, setup.close, 2160);

    connect(CmdAdd, &QPushButton::clicked, this, &NameListTab::CmdAdd_Click);
    connect(CmdEdit, &QPushButton::clicked, this, &NameListTab::CmdEdit_Click);
    connect(CmdDelete, &QPushButton::clicked, this, &NameListTab::CmdDelete_Click);
    connect(CmdMove, &QPushButton::clicked, this, &NameListTab::CmdMove_Click);
    connect(CmdSave, &QPushButton::clicked, this, &NameListTab::CmdSave_Click);
    connect(CmdClose, &QPushButton::clicked, this, &NameListTab::CmdClose_Click);
    SetBrowseButtons();
}

void NameListTab::openList()
{
    if (!list_.isOpen())
        list_.openTable(setup_.table, ModMain::DBConn(), LockKind::Pessimistic);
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
    SetEditButtons();
}

void NameListTab::CmdSave_Click()
{
    try {
        list_.setField(0, TxtName->text().trimmed());
        list_.update();
    } catch (const DbError &error) {
        // The pending change stays, so a corrected name can be saved next.
        if (ReportIfUnavailable(error))
            return;
        ShowMessage(setup_.saveRefused, QStringLiteral("验证错误"));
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
    if (ShowMessage(QStringLiteral("确定要删除吗？"), setup_.deleteTitle, MessageIcon::Information, MessageButtons::YesNo)
        != MessageAnswer::Yes)
        return;
    if (list_.recordCount() == 1) {
        ShowMessage(setup_.lastRow, QStringLiteral("验证错误"));
        return;
    }
    try {
        list_.deleteCurrent();
    } catch (const DbError &error) {
        if (ReportIfUnavailable(error))
            return;
        ShowMessage(setup_.lastRow, QStringLiteral("验证错误"));
        return;
    }
    ShowFollowingRecord();
}

void NameListTab::CmdClose_Click()
{
    emit closeRequested();
}

void NameListTab::ShowFollowingRecord()
{
    try {
        if (!list_.eof())
            list_.moveNext();
        if (list_.eof())
            list_.moveFirst();
        ShowRecord();
    } catch (const DbError &error) {
        ReportFailure(error);
    }
}

void NameListTab::ShowRecord()
{
    TxtName->setText(list_.eof() ? QString() : list_.field(0).toString());
}

void NameListTab::SetEditButtons()
{
    editing_ = true;
    TxtName->setReadOnly(false);
    for (QPushButton *button : {CmdAdd, CmdEdit, CmdDelete, CmdMove})
        button->hide();
    CmdSave->show();
    CmdClose->setEnabled(false);
    TxtName->setFocus();
}

void NameListTab::SetBrowseButtons()
{
    editing_ = false;
    TxtName->setReadOnly(true);
    for (QPushButton *button : {CmdAdd, CmdEdit, CmdDelete, CmdMove})
        button->show();
    CmdSave->hide();
    CmdClose->setEnabled(true);
}
