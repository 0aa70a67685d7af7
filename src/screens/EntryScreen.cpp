/*
 * Runs each confirmation as a chain of check, store, clear and message. A DbError from the store
 * step leaves the chain before the clear, so the operator's entries survive. The recordset's edit
 * mode carries over between confirmations and decides whether a new row is started or a pending
 * one is filled again.
 */
#include "screens/EntryScreen.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/CodePicker.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"

#include <QCloseEvent>
#include <QPushButton>

EntryScreen::EntryScreen(EntrySettings settings, QWidget *parent)
    : TaskWindow(parent), settings_(std::move(settings))
{
}

bool EntryScreen::load()
{
    const QPoint at = settings_.place(mainWidth(), mainHeight());
    place(at.x(), at.y());
    try {
        codePicker()->BindCodeList();
    } catch (const DbError &error) {
        ReportFailure(error);
        return false;
    }
    return true;
}

QPushButton *EntryScreen::newButton(const QString &name, const QString &caption, int leftTwips)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(Twips(leftTwips), Twips(4680), Twips(1215), Twips(375));
    button->setAutoDefault(false);
    return button;
}

void EntryScreen::confirm()
{
    if (!CheckFields())
        return;
    try {
        storeNewRow();
    } catch (const DbError &error) {
        storeFailed(error);
        return;
    }
    ClearFields();
    ShowMessage(QStringLiteral("数据已被保存"), QStringLiteral("保存成功"));
}

void EntryScreen::storeNewRow()
{
    Recordset &rs = recordset();
    if (!rs.isOpen())
        rs.openTable(settings_.table, ModMain::DBConn(), settings_.lock);
    // A row left pending by a lost connection is filled again here instead of being added a second
    // time.
    if (rs.editMode() == Recordset::EditMode::None)
        rs.addNew();
    SaveFields();
    rs.update();
}

void EntryScreen::storeFailed(const DbError &error)
{
    Recordset &rs = recordset();
    // The policy is given the recordset and may change its state, so both open state and edit mode
    // are read only afterwards.
    settings_.saveFailure.handle(error, rs);
    // The entries are in the fields: the next confirmation fills a new row
    // from them, so nothing stays pending here but what may be stored.
    if (rs.isOpen() && rs.editMode() != Recordset::EditMode::None && !ConnectionFailed(error))
        rs.cancelUpdate();
}

void EntryScreen::closeEvent(QCloseEvent *event)
{
    Recordset &rs = recordset();
    // The recordset outlives the window. A row left pending here would make the next storeNewRow()
    // on it skip addNew() and fill this old row.
    if (rs.isOpen() && rs.editMode() != Recordset::EditMode::None)
        rs.cancelUpdate();
    TaskWindow::closeEvent(event);
}
