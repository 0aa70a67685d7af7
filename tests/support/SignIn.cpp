/*
 * Fills in the visible FrmLogin window and clicks its sign-in button.
 */
#include "SignIn.h"

#include "Typing.h"
#include "Windows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

void SignInAs(const QString &userName, const QString &password)
{
    QWidget *login = VisibleWindow(QStringLiteral("FrmLogin"));
    // Without such a window the test is marked failed and nothing is typed, but the caller still
    // runs on.
    QVERIFY(login);
    ReplaceText(login->findChild<QLineEdit *>(QStringLiteral("TxtUserName")), userName);
    ReplaceText(login->findChild<QLineEdit *>(QStringLiteral("TxtPassword")), password);
    QTest::mouseClick(login->findChild<QPushButton *>(QStringLiteral("CmdLogin")), Qt::LeftButton);
    ProcessDeletes();
}
