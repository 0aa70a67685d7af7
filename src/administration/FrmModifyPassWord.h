#pragma once

#include "shell/FormWindow.h"

#include <functional>

class QLineEdit;
class Recordset;
struct MessageRequest;

// Changes a user's password (tab 0) or deletes a user (tab 1); knowing the
// user's current password is what allows either.
class FrmModifyPassWord : public FormWindow {
    Q_OBJECT
public:
    FrmModifyPassWord();

private:
    void CmdOK_Click();
    void CmdReture_Click();
    void CmdDelUser_Click();
    void CmdClose_Click();
    // Looks the user up afresh and, when the password typed is theirs, hands
    // the row to `act`, which tells the outcome. False when no user has that
    // name and password. A failure of the book, or of the password library
    // (told after `failure`'s text), is told here.
    bool actOnUser(const QString &userName, const QString &passWord, const MessageRequest &failure,
                   const std::function<void(Recordset &user)> &act);
    // Deletes the user found, once the operator confirms, unless it is the
    // last administrator.
    void deleteUser(Recordset &user);

    QLineEdit *TxtUserName;
    QLineEdit *TxtForPWD;
    QLineEdit *TxtNewPWD;
    QLineEdit *TxtName;
    QLineEdit *TxtPassWord;
};
