#pragma once

#include "shell/TaskWindow.h"

class LockableComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Adds a sign-in user with a password and a rights value.
class FrmAddUsers : public TaskWindow {
    Q_OBJECT
public:
    FrmAddUsers();

    Frame frame() const override;
    bool load() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CmdOK_Click();
    void CmdCancel_Click();
    void storeUser(const QString &userName, const QString &password, const QString &rights);

    QWidget *PicAddUser;
    QLabel *LblUserName;
    QLineEdit *TxtUserName;
    QLabel *LblPassWord;
    QLineEdit *TxtPassWord;
    QLabel *LblOkPwd;
    QLineEdit *TxtOkPwd;
    QLabel *LblPopedom;
    LockableComboBox *CmbPopedom;
    QPushButton *CmdOK;
    QPushButton *CmdCancel;
};
