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
    setWindowTitle(settings_.title);
    setFont(QFont(QStringLiteral("宋体"), 9));
}

bool EntryScreen::load()
{
    const QPoint at = settings_.place(mainWidth(), mainHeight());
    place(at.x(), at.y());
    try {
        fields_.codePicker()->BindCodeList();
    } catch (const DbError &error) {
        ReportFailure(error);
        return false;
    }
    return true;
}

void EntryScreen::useFields(FieldTable fields)
{
    fields_ = std::move(fields);
    CmdOK = newButton(settings_.confirm);
    CmdRetrun = newButton(settings_.back);
    CmdOK->setDefault(true);
    connect(CmdOK, &QPushButton::clicked, this, &EntryScreen::CmdOK_Click);
    connect(CmdRetrun, &QPushButton::clicked, this, &EntryScreen::CmdRetrun_Click);
}

QPushButton *EntryScreen::newButton(const EntrySettings::Button &button)
{
    auto *pushButton = new QPushButton(button.caption, this);
    pushButton->setObjectName(button.name);
    pushButton->setGeometry(Twips(button.leftTwips), Twips(4680), Twips(1215), Twips(375));
    pushButton->setAutoDefault(false);
    return pushButton;
}

void EntryScreen::CmdOK_Click()
{
    confirm();
}

void EntryScreen::CmdRetrun_Click()
{
    unload();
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
    fields_.clear();
    ShowMessage(QStringLiteral("数据已被保存"), QStringLiteral("保存成功"));
}

void EntryScreen::storeNewRow()
{
    Recordset &rs = recordset();
    if (!rs.isOpen())
        rs.openTable(settings_.table, ModMain::DBConn(), settings_.lock);
    if (rs.editMode() == Recordset::EditMode::None)
        rs.addNew();
    fields_.save(rs);
    rs.update();
}

void EntryScreen::storeFailed(const DbError &error)
{
    Recordset &rs = recordset();
    settings_.saveFailure.handle(error, rs);
    // The entries are in the fields: the next confirmation fills a new row
    // from them, so nothing stays pending here but what may be stored.
    if (rs.isOpen() && rs.editMode() != Recordset::EditMode::None && !ConnectionFailed(error))
        rs.cancelUpdate();
}

void EntryScreen::closeEvent(QCloseEvent *event)
{
    Recordset &rs = recordset();
    if (rs.isOpen() && rs.editMode() != Recordset::EditMode::None)
        rs.cancelUpdate();
    TaskWindow::closeEvent(event);
}
