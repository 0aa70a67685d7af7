#pragma once

#include "shell/FormWindow.h"

class LockableComboBox;
class QLineEdit;

// Adds a sign-in user with a password and a rights value.
class FrmAddUsers : public FormWindow {
    Q_OBJECT
public:
    FrmAddUsers();

protected:
    bool opened() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CmdOK_Click();
    void CmdCancel_Click();
    void storeUser(const QString &userName, const QString &password, const QString &rights);

    QLineEdit *TxtUserName;
    QLineEdit *TxtPassWord;
    QLineEdit *TxtOkPwd;
    LockableComboBox *CmbPopedom;
};
