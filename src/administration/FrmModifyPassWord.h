#pragma once

#include "shell/TaskWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// Changes a user's password (tab 0) or deletes a user (tab 1); knowing the
// user's current password is what allows either.
class FrmModifyPassWord : public TaskWindow {
    Q_OBJECT
public:
    FrmModifyPassWord();

    Frame frame() const override;
    bool load() override;

private:
    void CmdOK_Click();
    void CmdReture_Click();
    void CmdDelUser_Click();
    void CmdClose_Click();

    QTabWidget *SSTModify;
    QWidget *Picture1;
    QLabel *LblUserName;
    QLineEdit *TxtUserName;
    QLabel *LblForPWD;
    QLineEdit *TxtForPWD;
    QLabel *LblNewPWD;
    QLineEdit *TxtNewPWD;
    QPushButton *CmdOK;
    QPushButton *CmdReture;
    QWidget *Picture2;
    QLabel *LblName;
    QLineEdit *TxtName;
    QLabel *LlbPassWord;
    QLineEdit *TxtPassWord;
    QPushButton *CmdDelUser;
    QPushButton *CmdClose;
};
