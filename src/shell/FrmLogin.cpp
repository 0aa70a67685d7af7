#include "shell/FrmLogin.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/EntryControls.h"
#include "shell/FailureMessage.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <exception>

namespace {

QWidget *Panel(QWidget *parent, int index, int left, int top, int width, int height)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("PicLogin"));
    panel->setProperty("index", index);
    panel->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
    return panel;
}

} // namespace

FrmLogin::FrmLogin()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("系统登录") + QString(21, u' '));
    setFixedSize(Twips(5295), Twips(3045));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    PicLogin0 = Panel(this, 0, 360, 120, 4575, 495);
    LblWelcome = new QLabel(QStringLiteral("Kelvane"), PicLogin0);
    LblWelcome->setObjectName(QStringLiteral("LblWelcome"));
    QFont banner(QStringLiteral("楷体_GB2312"));
    banner.setPointSize(18);
    banner.setBold(true);
    LblWelcome->setFont(banner);
    LblWelcome->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    // Top-aligned so the 18 pt banner fits its 495-twip panel with CJK line spacing.
    LblWelcome->move(Twips(960), 0);
    LblWelcome->adjustSize();

    PicLogin1 = Panel(this, 1, 720, 1080, 3975, 1095);
    const EntryColumns columns{
        .labelLeft = 120, .labelWidth = 1335, .boxLeft = 1440, .boxWidth = 2295, .boxHeight = 300, .font = EntryFont()};
    LblUserName = columns.label(PicLogin1, QStringLiteral("LblUserName"), QStringLiteral("管理员名称："), 180);
    TxtUserName = columns.box(PicLogin1, QStringLiteral("TxtUserName"), 15, 135);
    LblPassword = columns.label(PicLogin1, QStringLiteral("LblPassword"), QStringLiteral("管理员口令："), 660);
    TxtPassword = columns.passwordBox(PicLogin1, QStringLiteral("TxtPassword"), 10, 615);

    CmdLogin = NewCommandButton(this, QStringLiteral("CmdLogin"), QStringLiteral("登录(&L)"), {960, 2400, 1335, 375});
    CmdLogin->setDefault(true);
    CmdCancel = NewCommandButton(this, QStringLiteral("CmdCancel"), QStringLiteral("取消(&C)"), {3120, 2400, 1335, 375});

    connect(CmdLogin, &QPushButton::clicked, this, &FrmLogin::CmdLogin_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmLogin::CmdCancel_Click);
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
    const QString userName = TxtUserName->text().trimmed();
    const QString password = TxtPassword->text().trimmed();
    signIn.LoginUserName = userName;
    signIn.LoginPassWord.set(password);

    if (userName.isEmpty() || password.isEmpty()) {
        ShowMessage(QStringLiteral("用户名密码不能为空"), QStringLiteral("登录失败"), MessageIcon::Warning);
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
    signedIn_ = true;
    close();
    ModMain::MainWindow()->show();
    ModMain::SignedIn();
}

void FrmLogin::CmdCancel_Click()
{
    EndProgram();
}

void FrmLogin::closeEvent(QCloseEvent *event)
{
    // No control box: only a successful sign-in closes the window.
    if (signedIn_)
        event->accept();
    else
        event->ignore();
}

void FrmLogin::reject()
{
}
