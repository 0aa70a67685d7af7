/*
 * Holds the screen until the typed name and password match those kept from the sign-in, while a
 * caption runs across the window. Two timers share movingLabelLeft_: one moves the label to the
 * right, the other sends it back once it has left the window. Every position is worked out from
 * that number, not read back from the label. The window recentres itself when it is shown and
 * whenever it is moved.
 */
#include "shell/FrmSystemLock.h"

#include "platform/Platform.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"
#include "shell/TypedEntries.h"
#include "toolkit/MessageBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace {

constexpr int MovingLabelTop = 120;
constexpr int MovingLabelStep = 20;
// In twips like the two above. Being negative, it puts the label's left edge outside the window,
// so the text slides in from the left.
constexpr int MovingLabelRestart = -1500;

QTimer *MoveTimer(const QString &name, QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(name);
    // The label moves by a fixed step at each tick, so its speed follows the rate at which ticks
    // arrive.
    timer->setInterval(1);
    return timer;
}

} // namespace

FrmSystemLock::FrmSystemLock() : GateDialog(QStringLiteral("FrmSystemLock"))
{
    move(centredPosition());

    LblLockMove = form().get<QLabel>(QStringLiteral("LblLockMove"));
    // Overrides the place the form description gave the label, so that the first tick goes on from
    // movingLabelLeft_.
    placeMovingLabel();
    TxtUserName = form().get<QLineEdit>(QStringLiteral("TxtUserName"));
    TxtPassword = form().get<QLineEdit>(QStringLiteral("TxtPassword"));
    form().onClick(QStringLiteral("CmdUnlock"), this, &FrmSystemLock::CmdUnlock_Click);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // A dialog does not lay out a status bar by itself, so it is put by hand along the lowest 375
    // twips.
    StatusBar1->setGeometry(0, height() - Twips(375), width(), Twips(375));

    TmrMoveText1 = MoveTimer(QStringLiteral("TmrMoveText1"), this);
    TmrMoveText2 = MoveTimer(QStringLiteral("TmrMoveText2"), this);

    connect(TmrMoveText1, &QTimer::timeout, this, &FrmSystemLock::TmrMoveText1_Timer);
    connect(TmrMoveText2, &QTimer::timeout, this, &FrmSystemLock::TmrMoveText2_Timer);
    TmrMoveText1->start();
    TmrMoveText2->start();
}

void FrmSystemLock::CmdUnlock_Click()
{
    const QStringList typed = TypedTexts({TxtUserName, TxtPassword});
    if (RefusedAsIncomplete(typed, {QStringLiteral("用户名密码不能为空"), QStringLiteral("解锁失败"), MessageIcon::Warning}))
        return;
    const ModMain::SignInValues &signIn = ModMain::SignIn();
    // One message covers a wrong name and a wrong password, and the boxes keep what was typed.
    if (typed[0] != signIn.LoginUserName || !signIn.LoginPassWord.matches(typed[1])) {
        ShowMessage(QStringLiteral("用户名域密码错误"), QStringLiteral("解锁失败"), MessageIcon::Warning);
        return;
    }
    // The main window comes back before the lock screen goes, so the run
    // never has a moment without a visible window.
    ModMain::MainWindow()->show();
    pass();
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
    // The label's width stands in both sums, so this asks whether its left edge has reached the
    // window's right edge. In a window 6000 twips wide a left of 5980 goes on, and 6000 restarts
    // at -1500.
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
    // The top left of the whole frame is what move expects, so title bar and borders count in the
    // centring.
    frame.moveCenter(screen->availableGeometry().center());
    return frame.topLeft();
}

void FrmSystemLock::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The constructor placed the window before it had a frame; the place is worked out again now
    // that it is shown.
    move(centredPosition());
}

void FrmSystemLock::moveEvent(QMoveEvent *event)
{
    // The window stays centred: a drag by its title bar is undone.
    QDialog::moveEvent(event);
    // move brings another move event, and this test ends the chain once the window is in place.
    // Without a screen centredPosition returns pos(), so nothing is moved.
    if (pos() != centredPosition())
        move(centredPosition());
}
