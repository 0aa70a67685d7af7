/*
 * Shows the sign-in window or the lock screen and works it by keyboard, checking that the password
 * is masked and which button Enter presses. Each data row names its window, which ShowDialog()
 * turns into a widget. The test book is made before that call, because the sign-in window appears
 * only through a full run of ModMain::Main().
 */
#include "Keyboard.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Typing.h"
#include "Windows.h"

#include "shell/FrmSystemLock.h"
#include "shell/ModMain.h"

#include <QLineEdit>
#include <QTest>

namespace {

// The sign-in window as the run shows it, or the lock screen shown modeless
// so that a test can operate it.
QWidget *ShowDialog(const QString &name)
{
    if (name == u"FrmLogin") {
        ModMain::Main();
        return VisibleWindow(name);
    }
    auto *lock = new FrmSystemLock;
    lock->show();
    return lock;
}

} // namespace

// The sign-in window and the lock screen keep the program's key and
// password conventions.
class TestSignInKeys : public QObject {
    Q_OBJECT
private slots:
    void passwordShowsStars_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("typed");
        QTest::newRow("sign-in") << "FrmLogin" << "secret";
        QTest::newRow("lock screen") << "FrmSystemLock" << "pw 1";
    }
    void passwordShowsStars()
    {
        QFETCH(QString, window);
        QFETCH(QString, typed);
        TestDatabase db;
        QWidget *dialog = ShowDialog(window);
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("TxtPassword"));
        ReplaceText(box, typed);
        QCOMPARE(box->text(), typed);
        // The mask has one star for each character, spaces included: "pw 1" shows as "****" while
        // text() still returns what was typed.
        QCOMPARE(box->displayText(), QString(typed.size(), u'*'));
    }

    // Enter presses the focused button; on anything else, the default one.
    void enterPresses_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("sign-in: on 登录") << "FrmLogin" << "CmdLogin" << "CmdLogin";
        // This row tells focus from default: Enter presses CmdLogin from the text boxes, but must
        // press CmdCancel when that has the focus.
        QTest::newRow("sign-in: on 取消") << "FrmLogin" << "CmdCancel" << "CmdCancel";
        QTest::newRow("sign-in: in the name box") << "FrmLogin" << "TxtUserName" << "CmdLogin";
        QTest::newRow("sign-in: in the password box") << "FrmLogin" << "TxtPassword" << "CmdLogin";
        QTest::newRow("lock screen: on 解除锁定") << "FrmSystemLock" << "CmdUnlock" << "CmdUnlock";
        QTest::newRow("lock screen: in the name box") << "FrmSystemLock" << "TxtUserName" << "CmdUnlock";
        QTest::newRow("lock screen: in the password box") << "FrmSystemLock" << "TxtPassword" << "CmdUnlock";
    }
    void enterPresses()
    {
        QFETCH(QString, window);
        QFETCH(QString, focus);
        QFETCH(QString, pressed);
        TestDatabase db;
        QWidget *dialog = ShowDialog(window);
        const AnyMessageAnswered answers;
        // Made before the key is sent, so that the press it causes is recorded.
        const ButtonPresses presses(dialog);
        FocusOn(dialog->findChild<QWidget *>(focus));
        QVERIFY(PressAtFocus(Qt::Key_Return));
        // The whole list is compared, so a second press, of the same button or of another, fails
        // the test too.
        QCOMPARE(presses.pressed(), QStringList{pressed});
    }
};

KELVANE_TEST(TestSignInKeys)
#include "tst_SignInKeys.moc"
