#pragma once

#include "shell/GateDialog.h"

class QLineEdit;
class Recordset;

// The sign-in window: the first window of every run, and the one 重新登录
// comes back to.
class FrmLogin : public GateDialog {
    Q_OBJECT
public:
    FrmLogin();

private:
    void Form_Load();
    void CmdLogin_Click();
    void CmdCancel_Click();
    void signInSucceeded();
    void upgradeLegacyPassword(Recordset &lookUp, const QString &password);

    QLineEdit *TxtUserName;
    QLineEdit *TxtPassword;
};
