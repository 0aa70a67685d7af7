#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class Recordset;

// The sign-in window: the first window of every run, and the one 重新登录
// comes back to.
class FrmLogin : public QDialog {
    Q_OBJECT
public:
    FrmLogin();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Form_Load();
    void CmdLogin_Click();
    void CmdCancel_Click();
    void signInSucceeded();
    void upgradeLegacyPassword(Recordset &lookUp, const QString &password);

    QWidget *PicLogin0;
    QLabel *LblWelcome;
    QWidget *PicLogin1;
    QLabel *LblUserName;
    QLineEdit *TxtUserName;
    QLabel *LblPassword;
    QLineEdit *TxtPassword;
    QPushButton *CmdLogin;
    QPushButton *CmdCancel;
    bool signedIn_ = false;
};
