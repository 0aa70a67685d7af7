#include "administration/FrmModifyPassWord.h"

#include "platform/DbError.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"
#include "shell/Passwords.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

QWidget *Panel(QWidget *page, const char *name, int height)
{
    auto *panel = new QWidget(page);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(Twips(360), Twips(240), Twips(3375), Twips(height));
    return panel;
}

QLabel *EntryLabel(QWidget *panel, const char *name, const QString &caption, int top)
{
    auto *label = new QLabel(caption, panel);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(Twips(120), Twips(top), Twips(1095), Twips(270));
    return label;
}

QLineEdit *EntryBox(QWidget *panel, const char *name, int top, int maxLength, bool secret)
{
    auto *box = new QLineEdit(panel);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(Twips(1320), Twips(top), Twips(1815), Twips(270));
    box->setMaxLength(maxLength);
    if (secret)
        box->setEchoMode(QLineEdit::Password);
    return box;
}

QPushButton *Button(QWidget *page, const char *name, const QString &caption, int left, int top)
{
    auto *button = new QPushButton(caption, page);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(Twips(left), Twips(top), Twips(1215), Twips(375));
    button->setAutoDefault(false);
    return button;
}

// Looks the user up afresh for one press; the name is compared without
// regard to letter case, as the table's key does.
void OpenUserLookUp(Recordset &lookUp, const QString &userName)
{
    lookUp.open(RecordSource::Query(QStringLiteral("管理用户"), {QStringLiteral("用户名称"), QStringLiteral("用户口令")},
                                    QStringLiteral("用户名称 = ?"), {userName}),
                ModMain::DBConn(), LockKind::Pessimistic);
}

bool PassWordMatches(const Recordset &lookUp, const QString &typed)
{
    return !lookUp.eof() && CheckPassWord(lookUp.field(1).toString(), typed);
}

} // namespace

FrmModifyPassWord::FrmModifyPassWord()
{
    setWindowTitle(QStringLiteral("修改密码"));

    SSTModify = new QTabWidget(this);
    SSTModify->setObjectName(QStringLiteral("SSTModify"));
    SSTModify->setGeometry(Twips(120), Twips(120), Twips(4125), Twips(3255));

    auto *changePage = new QWidget;
    Picture1 = Panel(changePage, "Picture1", 1695);
    LblUserName = EntryLabel(Picture1, "LblUserName", QStringLiteral("用户名称："), 300);
    TxtUserName = EntryBox(Picture1, "TxtUserName", 300, 15, false);
    LblForPWD = EntryLabel(Picture1, "LblForPWD", QStringLiteral("原始密码："), 780);
    TxtForPWD = EntryBox(Picture1, "TxtForPWD", 780, 10, true);
    LblNewPWD = EntryLabel(Picture1, "LblNewPWD", QStringLiteral("新 密 码："), 1260);
    TxtNewPWD = EntryBox(Picture1, "TxtNewPWD", 1260, 10, true);
    CmdOK = Button(changePage, "CmdOK", QStringLiteral("确认(&O)"), 660, 2115);
    CmdReture = Button(changePage, "CmdReture", QStringLiteral("返回(&R)"), 2235, 2115);
    SSTModify->addTab(changePage, QStringLiteral("修改密码"));

    auto *deletePage = new QWidget;
    Picture2 = Panel(deletePage, "Picture2", 1335);
    LblName = EntryLabel(Picture2, "LblName", QStringLiteral("用户名称："), 360);
    TxtName = EntryBox(Picture2, "TxtName", 360, 15, false);
    LlbPassWord = EntryLabel(Picture2, "LlbPassWord", QStringLiteral("用户口令："), 840);
    TxtPassWord = EntryBox(Picture2, "TxtPassWord", 840, 10, true);
    CmdDelUser = Button(deletePage, "CmdDelUser", QStringLiteral("删除(&D)"), 660, 1755);
    CmdClose = Button(deletePage, "CmdClose", QStringLiteral("关闭(&C)"), 2235, 1755);
    SSTModify->addTab(deletePage, QStringLiteral("删除用户"));
    SSTModify->setCurrentIndex(0);

    connect(CmdOK, &QPushButton::clicked, this, &FrmModifyPassWord::CmdOK_Click);
    connect(CmdReture, &QPushButton::clicked, this, &FrmModifyPassWord::CmdReture_Click);
    connect(CmdDelUser, &QPushButton::clicked, this, &FrmModifyPassWord::CmdDelUser_Click);
    connect(CmdClose, &QPushButton::clicked, this, &FrmModifyPassWord::CmdClose_Click);
}

TaskWindow::Frame FrmModifyPassWord::frame() const
{
    return Frame{4350, 3510, true};
}

bool FrmModifyPassWord::load()
{
    place(mainWidth() / 3, mainHeight() / 6);
    return true;
}

void FrmModifyPassWord::CmdOK_Click()
{
    const QString userName = TxtUserName->text().trimmed();
    const QString oldPassWord = TxtForPWD->text().trimmed();
    const QString newPassWord = TxtNewPWD->text().trimmed();
    if (userName.isEmpty() || oldPassWord.isEmpty() || newPassWord.isEmpty()) {
        ShowMessage(QStringLiteral("请输入要修改的用户名及密码 "), QStringLiteral("错误提示"), MessageIcon::Information);
        return;
    }

    try {
        Recordset lookUp;
        OpenUserLookUp(lookUp, userName);
        if (PassWordMatches(lookUp, oldPassWord)) {
            lookUp.setField(1, HashPassWord(newPassWord));
            lookUp.update();
            lookUp.close();
            ShowMessage(QStringLiteral("密码修改成功"), QStringLiteral("密码修改"));
            unload();
            return;
        }
        lookUp.close();
    } catch (const DbError &error) {
        ReportFailure(error);
        return;
    }
    ShowMessage(QStringLiteral("没有该用户"), QStringLiteral("验证失败"), MessageIcon::Warning);
}

void FrmModifyPassWord::CmdDelUser_Click()
{
    const QString userName = TxtName->text().trimmed();
    const QString passWord = TxtPassWord->text().trimmed();
    if (userName.isEmpty() || passWord.isEmpty()) {
        ShowMessage(QStringLiteral("请输入要删除的用户名及密码"), QStringLiteral("验证错误"), MessageIcon::Information);
        return;
    }

    try {
        Recordset lookUp;
        OpenUserLookUp(lookUp, userName);
        if (PassWordMatches(lookUp, passWord)) {
            if (ShowMessage(QStringLiteral("确定删除该用户？"), QStringLiteral("删除用户"), MessageIcon::Information,
                            MessageButtons::YesNo)
                != MessageAnswer::Yes) {
                lookUp.close();
                return;
            }
            lookUp.deleteCurrent();
            lookUp.close();
            ShowMessage(QStringLiteral("用户已删除"), QStringLiteral("删除成功"));
            unload();
            return;
        }
        lookUp.close();
    } catch (const DbError &error) {
        ReportFailure(error);
        return;
    }
    ShowMessage(QStringLiteral("没有该用户"), QStringLiteral("删除失败"));
}

void FrmModifyPassWord::CmdReture_Click()
{
    unload();
}

void FrmModifyPassWord::CmdClose_Click()
{
    unload();
}
