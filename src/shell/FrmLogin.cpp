#include "shell/FrmLogin.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/FailureMessage.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"
#include "shell/TypedEntries.h"
#include "toolkit/MessageBox.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <exception>

// The sign-in window's controls are described in forms/FrmLogin.json; its
// banner stands at the top of its panel, so that the 18 pt text fits the
// panel with CJK line spacing.
FrmLogin::FrmLogin() : GateDialog(QStringLiteral("FrmLogin"))
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    TxtUserName = form().get<QLineEdit>(QStringLiteral("TxtUserName"));
    TxtPassword = form().get<QLineEdit>(QStringLiteral("TxtPassword"));
    form().onClick(QStringLiteral("CmdLogin"), this, &FrmLogin::CmdLogin_Click);
    form().onClick(QStringLiteral("CmdCancel"), this, &FrmLogin::CmdCancel_Click);
    Form_Load();
    // The name comes filled in; the password is what the operator types.
    TxtPassword->setFocus();
}

void FrmLogin::Form_Load()
{
    TxtUserName->setText(QStringLiteral("Administrator"));
    TxtPassword->setText(ModMain::SignInPasswordPrefill());
}

void FrmLogin::CmdLogin_Click()
{
    ModMain::SignInValues &signIn = ModMain::SignIn();
    const QStringList typed = TypedTexts({TxtUserName, TxtPassword});
    const QString &userName = typed[0];
    const QString &password = typed[1];
    signIn.LoginUserName = userName;
    signIn.LoginPassWord.set(password);

    if (RefusedAsIncomplete(typed, {QStringLiteral("用户名密码不能为空"), QStringLiteral("登录失败"), MessageIcon::Warning})) {
        Form_Load();
        return;
    }

    try {
        Recordset lookUp;
        lookUp.open(RecordSource::Query(QStringLiteral("管理用户"),
                                        {QStringLiteral("用户名称"), QStringLiteral("用户口令"), QStringLiteral("用户权限")},
                                        QStringLiteral("用户名称 = ?"), {userName}),
                    ModMain::DBConn(), LockKind::Pessimistic);
        if (!lookUp.eof() && CheckPassWord(lookUp.field(1).toString(), password)) {
            const QString rights = lookUp.field(2).toString();
            signIn.LoginPopedom = rights;
            ModMain::DBConn().setActor(lookUp.field(0).toString());
            if (rights != QLatin1String("Administrators"))
                ModMain::ApplyGuestRights();
            if (!IsHashForm(lookUp.field(1).toString()))
                upgradeLegacyPassword(lookUp, password);
            lookUp.close();
            signInSucceeded();
            return;
        }
    } catch (const DbError &error) {
        // The look-up itself failed: told as an engine failure, not counted.
        ReportFailure(error);
        return;
    }

    if (signIn.LoginFailCount >= 2) {
        ShowMessage(QStringLiteral("密码错误不得超过三次，否则视您为非法用户！"), QStringLiteral("警告"), MessageIcon::Error);
        EndProgram();
        return;
    }
    ShowMessage(QStringLiteral("用户名域密码错误"), QStringLiteral("登录失败"), MessageIcon::Warning);
    ++signIn.LoginFailCount;
}

void FrmLogin::upgradeLegacyPassword(Recordset &lookUp, const QString &password)
{
    // The sign-in stands even if the stored form cannot be replaced now; the
    // next sign-in tries again.
    try {
        lookUp.setField(1, HashPassWord(password));
        lookUp.update();
    } catch (const DbError &error) {
        lookUp.cancelUpdate();
        ReportFailure(error);
    } catch (const std::exception &failure) {
        // The password library failed; nothing was written.
        ShowMessage(QStringLiteral("口令仍以旧形式保存：") + QString::fromUtf8(failure.what()), QStringLiteral("登录"),
                    MessageIcon::Warning);
    }
}

void FrmLogin::signInSucceeded()
{
    pass();
    ModMain::MainWindow()->show();
    ModMain::SignedIn();
}

void FrmLogin::CmdCancel_Click()
{
    EndProgram();
}
