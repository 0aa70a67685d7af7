#include "administration/FrmAddUsers.h"

#include "book/Passwords.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/Fields.h"
#include "screens/LockableComboBox.h"
#include "shell/EntryControls.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

namespace {

const int LongestEntry = 15;

} // namespace

FrmAddUsers::FrmAddUsers()
{
    setWindowTitle(QStringLiteral("添加用户"));

    PicAddUser = new QWidget(this);
    PicAddUser->setObjectName(QStringLiteral("PicAddUser"));
    PicAddUser->setGeometry(Twips(240), Twips(120), Twips(4095), Twips(2175));

    const QString passwordTip = QStringLiteral("用户密码字符长度不能超过15");
    const EntryColumns columns{.labelLeft = 240, .labelWidth = 1215, .boxLeft = 1440, .boxWidth = 2175};
    LblUserName = columns.label(PicAddUser, QStringLiteral("LblUserName"), QStringLiteral("用户名称："), 240);
    TxtUserName = columns.box(PicAddUser, QStringLiteral("TxtUserName"), 15, 240);
    TxtUserName->setToolTip(QStringLiteral("用户名称字符长度不能超过15"));
    LblPassWord = columns.label(PicAddUser, QStringLiteral("LblPassWord"), QStringLiteral("用户密码："), 720);
    LblPassWord->setToolTip(passwordTip);
    TxtPassWord = columns.passwordBox(PicAddUser, QStringLiteral("TxtPassWord"), 10, 720);
    TxtPassWord->setToolTip(passwordTip);
    LblOkPwd = columns.label(PicAddUser, QStringLiteral("LblOkPwd"), QStringLiteral("确认密码："), 1200);
    TxtOkPwd = columns.passwordBox(PicAddUser, QStringLiteral("TxtOkPwd"), 10, 1200);
    TxtOkPwd->setToolTip(passwordTip);
    LblPopedom = columns.label(PicAddUser, QStringLiteral("LblPopedom"), QStringLiteral("用户权限："), 1635);
    // Typed rights are stored as typed: never completed, never added to the list.
    CmbPopedom = NewComboBox(PicAddUser, QStringLiteral("CmbPopedom"),
                             {QStringLiteral("Administrators"), QStringLiteral("Guest")});
    CmbPopedom->setGeometry(Twips(1440), Twips(1620), Twips(2175), Twips(300));

    CmdOK = NewCommandButton(this, QStringLiteral("CmdOK"), QStringLiteral("确认(&O)"), {480, 2520, 1455, 375});
    CmdOK->setDefault(true);
    CmdCancel = NewCommandButton(this, QStringLiteral("CmdCancel"), QStringLiteral("取消(&C)"), {2640, 2520, 1455, 375});

    connect(CmdOK, &QPushButton::clicked, this, &FrmAddUsers::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmAddUsers::CmdCancel_Click);
}

TaskWindow::Frame FrmAddUsers::frame() const
{
    return Frame{4590, 3150, true};
}

bool FrmAddUsers::load()
{
    place(mainWidth() / 3, mainHeight() / 6);
    CmbPopedom->setCurrentIndex(1);
    Recordset &users = ModMain::Rs().Users;
    if (users.isOpen())
        return true;
    try {
        users.openTable(QStringLiteral("管理用户"), ModMain::DBConn(), LockKind::Pessimistic);
    } catch (const DbError &error) {
        ReportFailure(error);
        return false;
    }
    return true;
}

void FrmAddUsers::CmdOK_Click()
{
    const QString userName = TxtUserName->text().trimmed();
    const QString password = TxtPassWord->text().trimmed();
    const QString confirmation = TxtOkPwd->text().trimmed();

    if (userName.isEmpty() || password.isEmpty() || confirmation.isEmpty()) {
        ShowMessage(QStringLiteral("请输入要添加的用户名及密码 "), QStringLiteral("错误提示"), MessageIcon::Information);
        return;
    }
    if (userName.length() > LongestEntry || password.length() > LongestEntry) {
        ShowMessage(QStringLiteral("用户名与密码长度不能大于15"), QStringLiteral("验证错误"), MessageIcon::Information);
        return;
    }
    if (confirmation != password) {
        ShowMessage(QStringLiteral("两次密码不一致 "), QStringLiteral("验证错误"), MessageIcon::Warning);
        return;
    }
    storeUser(userName, password, CmbPopedom->currentText().trimmed());
}

void FrmAddUsers::storeUser(const QString &userName, const QString &password, const QString &rights)
{
    Recordset &users = ModMain::Rs().Users;
    QString stored;
    try {
        stored = HashPassWord(password);
    } catch (const std::exception &failure) {
        ShowMessage(QStringLiteral("用户没有添加：") + QString::fromUtf8(failure.what()), QStringLiteral("添加失败"),
                    MessageIcon::Error);
        return;
    }
    try {
        users.addNew();
        users.setField(0, userName);
        users.setField(1, stored);
        users.setField(2, rights);
        users.update();
    } catch (const DbError &error) {
        // Above all a name the table already holds (its uniqueness ignores
        // letter case); the pending row goes, so nothing is half-stored.
        users.cancelUpdate();
        if (ReportIfUnavailable(error))
            return;
        ShowMessage(QStringLiteral("用户已存在 "), QStringLiteral("提示信息"), MessageIcon::Information);
        return;
    }
    ShowMessage(QStringLiteral("用户添加成功"), QStringLiteral("添加成功"));
    unload();
}

void FrmAddUsers::CmdCancel_Click()
{
    unload();
}

void FrmAddUsers::closeEvent(QCloseEvent *event)
{
    ModMain::Rs().Users.close();
    event->accept();
}
