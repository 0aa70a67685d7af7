#include "shell/FrmSystemLock.h"

#include "platform/Platform.h"
#include "shell/EntryControls.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace {

constexpr int WindowWidth = 3750;
constexpr int WindowHeight = 2580;
constexpr int MovingLabelTop = 120;
constexpr int MovingLabelStep = 20;
constexpr int MovingLabelRestart = -1500;

QTimer *MoveTimer(const QString &name, QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(1);
    return timer;
}

} // namespace

FrmSystemLock::FrmSystemLock()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmSystemLock"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("锁定系统"));
    setFixedSize(Twips(WindowWidth), Twips(WindowHeight));
    move(centredPosition());

    LblLockMove = new QLabel(QStringLiteral("系统已锁定"), this);
    LblLockMove->setObjectName(QStringLiteral("LblLockMove"));
    QFont moving(QStringLiteral("华文行楷"));
    moving.setPointSize(18);
    LblLockMove->setFont(moving);
    LblLockMove->adjustSize();
    placeMovingLabel();

    const EntryColumns columns{.labelLeft = 360, .boxLeft = 1560, .boxWidth = 1815, .font = EntryFont()};
    LblUserName = columns.label(this, QStringLiteral("LblUserName"), QStringLiteral("管理员名称："), 840);
    TxtUserName = columns.box(this, QStringLiteral("TxtUserName"), 15, 795);
    LblPassword = columns.label(this, QStringLiteral("LblPassword"), QStringLiteral("管理员口令："), 1200);
    TxtPassword = columns.passwordBox(this, QStringLiteral("TxtPassword"), 10, 1155);

    CmdUnlock = NewCommandButton(this, QStringLiteral("CmdUnlock"), QStringLiteral("解除锁定"), {2040, 1680, 1575, 375});
    CmdUnlock->setDefault(true);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, height() - Twips(375), width(), Twips(375));

    TmrMoveText1 = MoveTimer(QStringLiteral("TmrMoveText1"), this);
    TmrMoveText2 = MoveTimer(QStringLiteral("TmrMoveText2"), this);

    connect(CmdUnlock, &QPushButton::clicked, this, &FrmSystemLock::CmdUnlock_Click);
    connect(TmrMoveText1, &QTimer::timeout, this, &FrmSystemLock::TmrMoveText1_Timer);
    connect(TmrMoveText2, &QTimer::timeout, this, &FrmSystemLock::TmrMoveText2_Timer);
    TmrMoveText1->start();
    TmrMoveText2->start();
}

void FrmSystemLock::CmdUnlock_Click()
{
    const QString userName = TxtUserName->text().trimmed();
    const QString password = TxtPassword->text().trimmed();
    if (userName.isEmpty() || password.isEmpty()) {
        ShowMessage(QStringLiteral("用户名密码不能为空"), QStringLiteral("解锁失败"), MessageIcon::Warning);
        return;
    }
    const ModMain::SignInValues &signIn = ModMain::SignIn();
    if (userName != signIn.LoginUserName || !signIn.LoginPassWord.matches(password)) {
        ShowMessage(QStringLiteral("用户名域密码错误"), QStringLiteral("解锁失败"), MessageIcon::Warning);
        return;
    }
    // The main window comes back before the lock screen goes, so the run
    // never has a moment without a visible window.
    ModMain::MainWindow()->show();
    unlocked_ = true;
    close();
}

void FrmSystemLock::TmrMoveText1_Timer()
{
    movingLabelLeft_ += MovingLabelStep;
    placeMovingLabel();
}

void FrmSystemLock::TmrMoveText2_Timer()
{
    // Both sums are taken in single precision, as the label's measures are.
    const float labelWidth = static_cast<float>(ToTwips(LblLockMove->width()));
    const float labelEnd = labelWidth + static_cast<float>(movingLabelLeft_);
    const float windowEnd = labelWidth + static_cast<float>(ToTwips(width()));
    if (!(windowEnd > labelEnd)) {
        movingLabelLeft_ = MovingLabelRestart;
        placeMovingLabel();
    }
}

void FrmSystemLock::placeMovingLabel()
{
    LblLockMove->move(Twips(movingLabelLeft_), Twips(MovingLabelTop));
}

QPoint FrmSystemLock::centredPosition() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return pos();
    // The frame is centred; its size is known only once the window is shown.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    return frame.topLeft();
}

void FrmSystemLock::closeEvent(QCloseEvent *event)
{
    // No control box: only a successful unlock closes the window.
    if (unlocked_)
        event->accept();
    else
        event->ignore();
}

void FrmSystemLock::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    move(centredPosition());
}

void FrmSystemLock::moveEvent(QMoveEvent *event)
{
    // The window stays centred: a drag by its title bar is undone.
    QDialog::moveEvent(event);
    if (pos() != centredPosition())
        move(centredPosition());
}

void FrmSystemLock::reject()
{
}
