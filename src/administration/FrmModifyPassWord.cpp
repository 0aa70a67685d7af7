#include "administration/FrmModifyPassWord.h"

#include "book/Administrators.h"
#include "book/Passwords.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/EntryControls.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <exception>

namespace {

QWidget *Panel(QWidget *page, const char *name, int height)
{
    auto *panel = new QWidget(page);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(Twips(360), Twips(240), Twips(3375), Twips(height));
    return panel;
}

// Looks the user up afresh for one press; the name is compared without
// regard to letter case, as the table's key does.
void OpenUserLookUp(Recordset &lookUp, const QString &userName)
{
    lookUp.open(RecordSource::Query(QStringLiteral("管理用户"), {QStringLiteral("用户名称"), QStringLiteral("用户口令")},
                                    QStringLiteral("用户名称 = ?"), {userName}),
                ModMain::DBConn(), LockKind::Pessimistic);
}

// The password library failed (it could not start, or had no memory for a
// hash): the operator is told, and the book is as it was.
void ReportPasswordFailure(const std::exception &failure, const QString &outcome, const QString &title)
{
    ShowMessage(outcome + QString::fromUtf8(failure.what()), title, MessageIcon::Error);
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

    const EntryColumns columns{.labelLeft = 120, .labelWidth = 1095, .boxLeft = 1320, .boxWidth = 1815};
    auto *changePage = new QWidget;
    Picture1 = Panel(changePage, "Picture1", 1695);
    LblUserName = columns.label(Picture1, QStringLiteral("LblUserName"), QStringLiteral("用户名称："), 300);
    TxtUserName = columns.box(Picture1, QStringLiteral("TxtUserName"), 15, 300);
    LblForPWD = columns.label(Picture1, QStringLiteral("LblForPWD"), QStringLiteral("原始密码："), 780);
    TxtForPWD = columns.passwordBox(Picture1, QStringLiteral("TxtForPWD"), 10, 780);
    LblNewPWD = columns.label(Picture1, QStringLiteral("LblNewPWD"), QStringLiteral("新 密 码："), 1260);
    TxtNewPWD = columns.passwordBox(Picture1, QStringLiteral("TxtNewPWD"), 10, 1260);
    CmdOK = NewCommandButton(changePage, QStringLiteral("CmdOK"), QStringLiteral("确认(&O)"), {660, 2115, 1215, 375});
    CmdReture = NewCommandButton(changePage, QStringLiteral("CmdReture"), QStringLiteral("返回(&R)"), {2235, 2115, 1215, 375});
    SSTModify->addTab(changePage, QStringLiteral("修改密码"));

    auto *deletePage = new QWidget;
    Picture2 = Panel(deletePage, "Picture2", 1335);
    LblName = columns.label(Picture2, QStringLiteral("LblName"), QStringLiteral("用户名称："), 360);
    TxtName = columns.box(Picture2, QStringLiteral("TxtName"), 15, 360);
    LlbPassWord = columns.label(Picture2, QStringLiteral("LlbPassWord"), QStringLiteral("用户口令："), 840);
    TxtPassWord = columns.passwordBox(Picture2, QStringLiteral("TxtPassWord"), 10, 840);
    CmdDelUser = NewCommandButton(deletePage, QStringLiteral("CmdDelUser"), QStringLiteral("删除(&D)"), {660, 1755, 1215, 375});
    CmdClose = NewCommandButton(deletePage, QStringLiteral("CmdClose"), QStringLiteral("关闭(&C)"), {2235, 1755, 1215, 375});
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
    } catch (const std::exception &failure) {
        ReportPasswordFailure(failure, QStringLiteral("密码没有修改："), QStringLiteral("密码修改"));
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
            // The rule is read under the write lock, so that two desks
            // deleting the last two administrators cannot both pass it.
            WriteTransaction transaction(ModMain::DBConn());
            if (RemovesLastAdministrator(ModMain::DBConn(), lookUp.field(0).toString())) {
                lookUp.close();
                ShowMessage(LastAdministratorText, QStringLiteral("删除失败"), MessageIcon::Warning);
                return;
            }
            lookUp.deleteCurrent();
            transaction.commit();
            lookUp.close();
            ShowMessage(QStringLiteral("用户已删除"), QStringLiteral("删除成功"));
            unload();
            return;
        }
        lookUp.close();
    } catch (const DbError &error) {
        ReportFailure(error);
        return;
    } catch (const std::exception &failure) {
        ReportPasswordFailure(failure, QStringLiteral("用户没有删除："), QStringLiteral("删除用户"));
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
