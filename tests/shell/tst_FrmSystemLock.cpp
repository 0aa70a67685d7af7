/*
 * Checks the lock screen in two ways: some tests build one with ShownLockScreen and operate it
 * directly, others trigger mnuSysKey on a signed-in main window and let the real command open it.
 * In the second way the command does not return until the screen is gone, so the operating code is
 * queued beforehand through LockSession, while MessageScript holds the questions and warnings
 * expected. Tests that unlock sign in first, because an unlock is measured against the name and
 * password typed then. The label's movement is tested by firing the screen's two timers by hand.
 */
#include "MessageScript.h"
#include "SignIn.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Typing.h"
#include "Windows.h"

#include "book/Passwords.h"
#include "platform/Platform.h"
#include "shell/FrmSystemLock.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"
#include "shell/TaskWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// One text covers a wrong name and a wrong password alike, so the operator is not told which of
// the two failed.
const QString Refused = QStringLiteral("用户名域密码错误");
// Blanks alone count as empty, so a password of three blanks gets this text and not the refusal
// above.
const QString Empty = QStringLiteral("用户名密码不能为空");

// Signs in for real as the user Administrator, typing the name as given.
Frmmdimain *SignedIn(TestDatabase &db, const QString &typedName = QStringLiteral("Administrator"))
{
    // The user has to be in the book before the sign-in is attempted. The stored name stays
    // Administrator whatever typedName is, so a caller can sign in with another letter case or
    // with blanks around it.
    db.addUser(QStringLiteral("Administrator"), QStringLiteral("secret"), QStringLiteral("Administrators"));
    ModMain::Main();
    SignInAs(typedName, QStringLiteral("secret"));
    return VisibleWindow<Frmmdimain>(QStringLiteral("Frmmdimain"));
}

// A lock screen shown modeless, so that a test can operate it directly.
QWidget *ShownLockScreen()
{
    // Nothing waits on this screen, so the call returns at once and the caller goes on while the
    // screen is open.
    auto *lock = new FrmSystemLock;
    lock->show();
    return lock;
}

// Replaces both texts before the click, so an attempt does not depend on what the one before left
// in the boxes. A successful attempt unloads the screen, and the raw pointer must not be used once
// pending deletes have run.
void TryUnlock(QWidget *lock, const QString &userName, const QString &password)
{
    ReplaceText(lock->findChild<QLineEdit *>(QStringLiteral("TxtUserName")), userName);
    ReplaceText(lock->findChild<QLineEdit *>(QStringLiteral("TxtPassword")), password);
    QTest::mouseClick(lock->findChild<QPushButton *>(QStringLiteral("CmdUnlock")), Qt::LeftButton);
}

void Tick(QWidget *lock, const char *timerName)
{
    // timeout is a private signal of QTimer, so it is invoked by name. This also works on a
    // stopped timer, and the direct connection runs the signal before the call returns, so its
    // effect can be checked right afterwards.
    QMetaObject::invokeMethod(lock->findChild<QTimer *>(QLatin1String(timerName)), "timeout", Qt::DirectConnection);
}

// Operates the lock screen once the lock command waits on it. If the
// operation leaves it locked (a failed check), the screen is removed so that
// the wait ends and the test can report instead of hanging.
class LockSession : public QObject {
public:
    // Must be constructed just before the command is triggered: the zero timer fires in the first
    // event loop that runs afterwards, which is meant to be the one the lock command waits in. The
    // object is also the timer's context, so destroying the session drops a call that has not yet
    // run.
    explicit LockSession(std::function<void(QWidget *)> operate)
    {
        QTimer::singleShot(0, this, [this, operate] {
            ran = true;
            // operate may unlock, which can destroy the screen during the call. The QPointer turns
            // null then, and the check after it does not touch a dead widget.
            QPointer<QWidget> lock = VisibleWindow(QStringLiteral("FrmSystemLock"));
            if (lock)
                operate(lock);
            if (lock && lock->isVisible())
                delete lock.data();
        });
    }
    bool ran = false;
};

// What each lock screen showed the moment it appeared, before any tick.
class OpeningRecorder : public QObject {
public:
    struct Opening {
        QString userName;
        QString password;
        QPoint label;
    };

    // A filter on the application sees events before the widget they are meant for, so the texts
    // and the label's place are read before the screen handles its own Show event.
    OpeningRecorder() { qApp->installEventFilter(this); }
    ~OpeningRecorder() override { qApp->removeEventFilter(this); }
    QList<Opening> openings;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("FrmSystemLock"))
            openings << Opening{watched->findChild<QLineEdit *>(QStringLiteral("TxtUserName"))->text(),
                                watched->findChild<QLineEdit *>(QStringLiteral("TxtPassword"))->text(),
                                watched->findChild<QLabel *>(QStringLiteral("LblLockMove"))->pos()};
        return false;
    }
};

// A child window with something typed into it, to see that it keeps it.
class NoteWindow : public TaskWindow {
public:
    NoteWindow() : note(new QLineEdit(this)) { setObjectName(QStringLiteral("FrmNote")); }
    Frame frame() const override { return Frame{3000, 2000, true}; }
    bool load() override
    {
        place(mainWidth() / 3, mainHeight() / 6);
        return true;
    }
    QLineEdit *note;
};

} // namespace

class TestFrmSystemLock : public QObject {
    Q_OBJECT
private slots:
    void showsTheDesignedWindow()
    {
        TestDatabase db;
        QWidget *lock = ShownLockScreen();
        QCOMPARE(lock->windowTitle(), QStringLiteral("锁定系统"));
        QVERIFY(!lock->parentWidget());
        QCOMPARE(lock->size(), QSize(Twips(3750), Twips(2580)));
        QVERIFY(!(lock->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint
                                          | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(lock->findChild<QLineEdit *>(QStringLiteral("TxtUserName"))->maxLength(), 15);
        auto *password = lock->findChild<QLineEdit *>(QStringLiteral("TxtPassword"));
        QCOMPARE(password->maxLength(), 10);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(lock->findChild<QPushButton *>(QStringLiteral("CmdUnlock"))->isDefault());
        auto *statusBar = lock->findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
        // The top is the converted height less the converted bar, not Twips(2205), so the bar ends
        // exactly at the window's lower edge whatever the conversion rounds to.
        QCOMPARE(statusBar->geometry(), QRect(0, Twips(2580) - Twips(375), Twips(3750), Twips(375)));
        QVERIFY(statusBar->currentMessage().isEmpty());
        for (const char *name : {"TmrMoveText1", "TmrMoveText2"}) {
            auto *timer = lock->findChild<QTimer *>(QLatin1String(name));
            // Both run from the start with an interval of one millisecond, so the label is on the
            // move as soon as an event loop runs.
            QVERIFY2(timer && timer->isActive() && timer->interval() == 1, name);
        }
    }

    void placesItsControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("twips"); // width and height 0: sized to its text
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("bold");
        QTest::newRow("moving label") << "LblLockMove" << "系统已锁定" << QRect(960, 120, 0, 0) << "华文行楷" << 18 << false;
        QTest::newRow("user-name label") << "LblUserName" << "管理员名称：" << QRect(360, 840, 0, 0) << "宋体" << 9 << true;
        QTest::newRow("user-name box") << "TxtUserName" << "" << QRect(1560, 795, 1815, 270) << "宋体" << 9 << true;
        QTest::newRow("password label") << "LblPassword" << "管理员口令：" << QRect(360, 1200, 0, 0) << "宋体" << 9 << true;
        QTest::newRow("password box") << "TxtPassword" << "" << QRect(1560, 1155, 1815, 270) << "宋体" << 9 << true;
        QTest::newRow("unlock button") << "CmdUnlock" << "解除锁定" << QRect(2040, 1680, 1575, 375) << "" << 0 << false;
    }
    void placesItsControls()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, twips);
        QFETCH(QString, family);
        QFETCH(int, points);
        QFETCH(bool, bold);
        TestDatabase db;
        // The test runs no event loop between showing the screen and reading the place, so the
        // timers have not yet moved the label from 960, 120.
        QWidget *control = ShownLockScreen()->findChild<QWidget *>(name);
        QVERIFY(control);
        // Read as a property because labels, line edits and buttons share no base class with a
        // text function.
        QCOMPARE(control->property("text").toString(), text);
        QCOMPARE(control->pos(), QPoint(Twips(twips.x()), Twips(twips.y())));
        if (twips.width() > 0)
            QCOMPARE(control->size(), QSize(Twips(twips.width()), Twips(twips.height())));
        if (!family.isEmpty()) {
            QCOMPARE(control->font().family(), family);
            QCOMPARE(control->font().pointSize(), points);
            QCOMPARE(control->font().bold(), bold);
        }
    }

    void cannotBeClosedOrMoved_data()
    {
        QTest::addColumn<QString>("attempt");
        QTest::newRow("escape") << "escape";
        QTest::newRow("close request (Alt+F4)") << "close";
        QTest::newRow("moved away") << "move";
    }
    void cannotBeClosedOrMoved()
    {
        QFETCH(QString, attempt);
        TestDatabase db;
        QPointer<QWidget> lock = ShownLockScreen();
        if (attempt == QLatin1String("escape"))
            QTest::keyClick(lock, Qt::Key_Escape);
        else if (attempt == QLatin1String("close"))
            QVERIFY(!lock->close());
        else
            lock->move(0, 0);
        // A screen that was closed with a deferred delete would still look alive here; processing
        // the deletes first makes the QPointer tell the truth.
        ProcessDeletes();
        QVERIFY(lock && lock->isVisible());
        // The same place is asked for in each row: a move to 0, 0 has to end with the frame
        // centred in the available area of the primary screen again.
        QCOMPARE(lock->frameGeometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    }

    void refusesWrongEntries_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << "" << "secret" << Empty;
        QTest::newRow("blanks-only password") << "Administrator" << "   " << Empty;
        QTest::newRow("wrong name") << "Guest" << "secret" << Refused;
        // The comparison is exact in letter case, unlike the sign-in, which takes administrator
        // for the stored Administrator.
        QTest::newRow("name in another letter case") << "administrator" << "secret" << Refused;
        QTest::newRow("wrong password") << "Administrator" << "secrets" << Refused;
        QTest::newRow("password in another letter case") << "Administrator" << "SECRET" << Refused;
    }
    void refusesWrongEntries()
    {
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestDatabase db;
        Frmmdimain *main = SignedIn(db);
        QVERIFY(main);
        // Hidden by hand, as the lock command would leave it, so that the check after the attempts
        // shows that a refusal does not bring it back.
        main->hide();
        QWidget *lock = ShownLockScreen();

        // There is no limit on attempts: every one is refused the same way.
        MessageScript script;
        for (int attempt = 0; attempt < 4; ++attempt)
            script.expect(message, QStringLiteral("解锁失败"), MessageIcon::Warning);
        for (int attempt = 0; attempt < 4; ++attempt)
            TryUnlock(lock, userName, password);

        VERIFY_MESSAGES(script);
        QVERIFY(lock->isVisible());
        QVERIFY(!main->isVisible());
        QVERIFY(!db.programEnded());
        QCOMPARE(lock->findChild<QLineEdit *>(QStringLiteral("TxtUserName"))->text(), userName);
        QCOMPARE(lock->findChild<QLineEdit *>(QStringLiteral("TxtPassword"))->text(), password);
    }

    void unlocksWithTheSignInTexts_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("pressEnter");
        QTest::newRow("as typed at sign-in") << "Administrator" << "secret" << false;
        // The name is 16 characters long and its box takes 15, so the last blank does not fit; the
        // two leading blanks still have to be ignored. The password, at 9 of 10, keeps its blanks
        // on both sides.
        QTest::newRow("blanks around") << "  Administrator " << " secret  " << false;
        QTest::newRow("enter in the password box") << "Administrator" << "secret" << true;
    }
    void unlocksWithTheSignInTexts()
    {
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(bool, pressEnter);
        TestDatabase db;
        Frmmdimain *main = SignedIn(db);
        QVERIFY(main);
        main->hide();
        QPointer<QWidget> lock = ShownLockScreen();

        MessageScript script;
        ReplaceText(lock->findChild<QLineEdit *>(QStringLiteral("TxtUserName")), userName);
        auto *passwordBox = lock->findChild<QLineEdit *>(QStringLiteral("TxtPassword"));
        ReplaceText(passwordBox, password);
        if (pressEnter)
            QTest::keyClick(passwordBox, Qt::Key_Return);
        else
            QTest::mouseClick(lock->findChild<QPushButton *>(QStringLiteral("CmdUnlock")), Qt::LeftButton);
        // The QPointer can only be tested after pending deletes have run.
        ProcessDeletes();

        VERIFY_MESSAGES(script);
        QVERIFY(!lock); // unloaded, its timers with it
        // No lock command is running in this test, so the unlock itself has to show the main
        // window again.
        QVERIFY(main->isVisible());
    }

    void movesTheLabel_data()
    {
        QTest::addColumn<int>("steps"); // ticks of each timer, in turn
        QTest::addColumn<int>("left");  // twips
        // The label starts at 960 and goes 20 to the right with each pair of ticks: 139 pairs give
        // 960 + 2780 = 3740. The 140th would give 3760, past the window's width of 3750, and puts
        // it at -1500 instead.
        QTest::newRow("one step") << 1 << 980;
        QTest::newRow("last step inside") << 139 << 3740;
        QTest::newRow("left reaches the right edge") << 140 << -1500;
        QTest::newRow("comes in again") << 141 << -1480;
        // The second lap starts at -1500: 262 more steps after the 140th give -1500 + 5240 = 3740,
        // and the one after that wraps again, so a full lap is 263 steps.
        QTest::newRow("second lap, last step inside") << 402 << 3740;
        QTest::newRow("second lap at the right edge") << 403 << -1500;
    }
    void movesTheLabel()
    {
        QFETCH(int, steps);
        QFETCH(int, left);
        TestDatabase db;
        QWidget *lock = ShownLockScreen();
        // The test drives the ticks itself, one by one.
        for (QTimer *timer : lock->findChildren<QTimer *>())
            timer->stop();
        for (int step = 0; step < steps; ++step) {
            Tick(lock, "TmrMoveText1");
            Tick(lock, "TmrMoveText2");
        }
        QCOMPARE(lock->findChild<QLabel *>(QStringLiteral("LblLockMove"))->pos(), QPoint(Twips(left), Twips(120)));
    }

    void lockAnsweredNoChangesNothing()
    {
        TestDatabase db;
        Frmmdimain *main = SignedIn(db);
        QVERIFY(main);
        main->showTask(QStringLiteral("FrmNote"), [] { return new NoteWindow; });
        QMdiSubWindow *frame = main->taskFrame(QStringLiteral("FrmNote"));

        MessageScript script;
        script.question(QStringLiteral("确定要锁定系统吗？"), QStringLiteral("锁定系统"), MessageAnswer::No);
        // No LockSession is needed: with the answer No the command has no lock screen to wait on
        // and returns.
        main->command(QStringLiteral("mnuSysKey"))->trigger();

        VERIFY_MESSAGES(script);
        QVERIFY(main->isVisible());
        QVERIFY(!VisibleWindow(QStringLiteral("FrmSystemLock")));
        QCOMPARE(main->mdiArea()->activeSubWindow(), frame);
        QVERIFY(frame->isVisible());
    }

    void lockHidesTheMainWindowUntilUnlocked()
    {
        TestDatabase db;
        Frmmdimain *main = SignedIn(db);
        QVERIFY(main);
        main->showTask(QStringLiteral("FrmNote"), [] { return new NoteWindow; });
        QPointer<QMdiSubWindow> frame = main->taskFrame(QStringLiteral("FrmNote"));
        auto *noteWindow = static_cast<NoteWindow *>(frame->widget());
        TypeText(noteWindow->note, QStringLiteral("未存的备注"));
        const QPoint framePlace = frame->pos();

        MessageScript script;
        script.question(QStringLiteral("确定要锁定系统吗？"), QStringLiteral("锁定系统"), MessageAnswer::Yes);
        // A failing check in here returns from the lambda only. The session then finds the screen
        // still locked and removes it, the command returns, and the failure is reported for the
        // test.
        LockSession session([&](QWidget *lock) {
            QVERIFY(!main->isVisible());
            QVERIFY(frame);
            QCOMPARE(QApplication::activeModalWidget(), lock);
            QVERIFY(!lock->parentWidget());
            TryUnlock(lock, QStringLiteral("Administrator"), QStringLiteral("secret"));
        });
        main->command(QStringLiteral("mnuSysKey"))->trigger();
        ProcessDeletes();

        QVERIFY(session.ran);
        VERIFY_MESSAGES(script);
        QVERIFY(main->isVisible());
        QVERIFY(frame && frame->isVisible());
        QCOMPARE(main->mdiArea()->activeSubWindow(), frame.data());
        QCOMPARE(frame->pos(), framePlace);
        QCOMPARE(noteWindow->note->text(), QStringLiteral("未存的备注"));
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY(window->objectName() != QLatin1String("FrmSystemLock"));
    }

    void secondOpeningStartsFresh()
    {
        TestDatabase db;
        Frmmdimain *main = SignedIn(db);
        QVERIFY(main);
        OpeningRecorder recorder;
        MessageScript script;
        script.question(QStringLiteral("确定要锁定系统吗？"), QStringLiteral("锁定系统"), MessageAnswer::Yes);
        script.expect(Refused, QStringLiteral("解锁失败"), MessageIcon::Warning);
        script.question(QStringLiteral("确定要锁定系统吗？"), QStringLiteral("锁定系统"), MessageAnswer::Yes);

        // The first opening is left with the label moved and the boxes filled.
        LockSession first([](QWidget *lock) {
            for (int step = 0; step < 10; ++step)
                Tick(lock, "TmrMoveText1");
            TryUnlock(lock, QStringLiteral("Guest"), QStringLiteral("guess"));
            TryUnlock(lock, QStringLiteral("Administrator"), QStringLiteral("secret"));
        });
        main->command(QStringLiteral("mnuSysKey"))->trigger();
        // Created only after the first command has returned. Made earlier, its zero timer would
        // fire in the first command's loop, and the second lock would have nobody to unlock it.
        LockSession second([](QWidget *lock) {
            TryUnlock(lock, QStringLiteral("Administrator"), QStringLiteral("secret"));
        });
        main->command(QStringLiteral("mnuSysKey"))->trigger();

        QVERIFY(first.ran && second.ran);
        VERIFY_MESSAGES(script);
        QVERIFY(main->isVisible());
        QCOMPARE(recorder.openings.size(), 2);
        const OpeningRecorder::Opening &again = recorder.openings.at(1);
        QCOMPARE(again.userName, QString());
        QCOMPARE(again.password, QString());
        QCOMPARE(again.label, QPoint(Twips(960), Twips(120)));
    }

    // The lock screen compares with what was typed at sign-in, not with the
    // book: later changes to the user do not matter.
    void unlocksWithWhatWasTypedAtSignIn_data()
    {
        QTest::addColumn<QString>("change"); // SQL run after the sign-in, or empty
        QTest::addColumn<QString>("refusedName");
        QTest::addColumn<QString>("refusedPassword");
        QTest::newRow("name as stored, typed otherwise at sign-in") << "" << "Administrator" << "secret";
        // The new password is valid in the book and is refused all the same; the old one still
        // unlocks.
        QTest::newRow("password changed since") << "UPDATE 管理用户 SET 用户口令 = ?" << "administrator" << "changed";
        QTest::newRow("user deleted since") << "DELETE FROM 管理用户" << "Administrator" << "secret";
    }
    void unlocksWithWhatWasTypedAtSignIn()
    {
        QFETCH(QString, change);
        QFETCH(QString, refusedName);
        QFETCH(QString, refusedPassword);
        TestDatabase db;
        Frmmdimain *main = SignedIn(db, QStringLiteral(" administrator "));
        QVERIFY(main);
        // Only the UPDATE has a placeholder. It gets a real hash, so that a check against the book
        // would accept the password that has to be refused.
        if (change.startsWith(QLatin1String("UPDATE")))
            db.execute(change, {HashPassWord(QStringLiteral("changed"))});
        else if (!change.isEmpty())
            db.execute(change);

        MessageScript script;
        script.question(QStringLiteral("确定要锁定系统吗？"), QStringLiteral("锁定系统"), MessageAnswer::Yes);
        script.expect(Refused, QStringLiteral("解锁失败"), MessageIcon::Warning);
        LockSession session([&](QWidget *lock) {
            TryUnlock(lock, refusedName, refusedPassword);
            QVERIFY(lock->isVisible());
            TryUnlock(lock, QStringLiteral("administrator"), QStringLiteral("secret"));
        });
        main->command(QStringLiteral("mnuSysKey"))->trigger();

        QVERIFY(session.ran);
        VERIFY_MESSAGES(script);
        QVERIFY(main->isVisible());
    }
};

KELVANE_TEST(TestFrmSystemLock)
#include "tst_FrmSystemLock.moc"
