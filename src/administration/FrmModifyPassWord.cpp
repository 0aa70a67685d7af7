/*
 * Changes a user's password or deletes a user, each from its own boxes and buttons. Both handlers
 * refuse incomplete entries and then go through actOnUser, which finds the row, checks the current
 * password and runs the handler's own step on the open recordset. The steps tell their own
 * outcome, while the handlers tell only a failed match.
 */
#include "administration/FrmModifyPassWord.h"

#include "book/Administrators.h"
#include "book/Passwords.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"
#include "shell/TypedEntries.h"
#include "toolkit/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <exception>

FrmModifyPassWord::FrmModifyPassWord() : FormWindow(QStringLiteral("FrmModifyPassWord"))
{
    TxtUserName = form().get<QLineEdit>(QStringLiteral("TxtUserName"));
    TxtForPWD = form().get<QLineEdit>(QStringLiteral("TxtForPWD"));
    TxtNewPWD = form().get<QLineEdit>(QStringLiteral("TxtNewPWD"));
    form().onClick(QStringLiteral("CmdOK"), this, &FrmModifyPassWord::CmdOK_Click);
    form().onClick(QStringLiteral("CmdReture"), this, &FrmModifyPassWord::CmdReture_Click);

    TxtName = form().get<QLineEdit>(QStringLiteral("TxtName"));
    TxtPassWord = form().get<QLineEdit>(QStringLiteral("TxtPassWord"));
    form().onClick(QStringLiteral("CmdDelUser"), this, &FrmModifyPassWord::CmdDelUser_Click);
    form().onClick(QStringLiteral("CmdClose"), this, &FrmModifyPassWord::CmdClose_Click);
}

// The answer says whether name and password matched, not whether the act succeeded: a failure
// reported here still returns true, so the callers do not add that the user is unknown.
bool FrmModifyPassWord::actOnUser(const QString &userName, const QString &passWord, const MessageRequest &failure,
                                  const std::function<void(Recordset &user)> &act)
{
    // The name is compared without regard to letter case, as the table's key does.
    try {
        // A recordset of its own, apart from the shared Users one, holding just the name (field 0)
        // and the stored password (field 1).
        Recordset lookUp;
        lookUp.open(RecordSource::Query(QStringLiteral("管理用户"), {QStringLiteral("用户名称"), QStringLiteral("用户口令")},
                                        QStringLiteral("用户名称 = ?"), {userName}),
                    ModMain::DBConn(), LockKind::Pessimistic);
        // eof() is tested first, so no field is read when no row was found. An unknown name and a
        // wrong password give the same answer.
        if (lookUp.eof() || !CheckPassWord(lookUp.field(1).toString(), passWord))
            return false;
        // Runs inside the try, so whatever the act throws while hashing, updating or deleting is
        // told by the handlers below.
        act(lookUp);
    } catch (const DbError &error) {
        ReportFailure(error);
    } catch (const std::exception &libraryFailure) {
        // The password library could not start, or had no memory for a hash:
        // the book is as it was.
        ShowMessage(failure.text + QString::fromUtf8(libraryFailure.what()), failure.title, failure.icon);
    }
    return true;
}

void FrmModifyPassWord::CmdOK_Click()
{
    const QStringList typed = TypedTexts({TxtUserName, TxtForPWD, TxtNewPWD});
    if (RefusedAsIncomplete(typed, {QStringLiteral("请输入要修改的用户名及密码 "), QStringLiteral("错误提示"),
                                    MessageIcon::Information}))
        return;

    const bool found = actOnUser(typed[0], typed[1], {QStringLiteral("密码没有修改："), QStringLiteral("密码修改"), MessageIcon::Error},
                                 [&](Recordset &user) {
                                     // The hash is computed before setField is entered, so if
                                     // hashing throws, the row has not been touched.
                                     user.setField(1, HashPassWord(typed[2]));
                                     user.update();
                                     user.close();
                                     ShowMessage(QStringLiteral("密码修改成功"), QStringLiteral("密码修改"));
                                     unload();
                                 });
    if (!found)
        ShowMessage(QStringLiteral("没有该用户"), QStringLiteral("验证失败"), MessageIcon::Warning);
}

void FrmModifyPassWord::CmdDelUser_Click()
{
    const QStringList typed = TypedTexts({TxtName, TxtPassWord});
    if (RefusedAsIncomplete(typed, {QStringLiteral("请输入要删除的用户名及密码"), QStringLiteral("验证错误"),
                                    MessageIcon::Information}))
        return;

    // An operator who answers no, or a refusal for the last administrator, still counts as found,
    // so the message below stays away.
    const bool found = actOnUser(typed[0], typed[1], {QStringLiteral("用户没有删除："), QStringLiteral("删除用户"), MessageIcon::Error},
                                 [&](Recordset &user) { deleteUser(user); });
    if (!found)
        ShowMessage(QStringLiteral("没有该用户"), QStringLiteral("删除失败"));
}

void FrmModifyPassWord::deleteUser(Recordset &user)
{
    // Asked before the transaction begins, so the write lock is not held while the operator
    // decides.
    if (ShowMessage(QStringLiteral("确定删除该用户？"), QStringLiteral("删除用户"), MessageIcon::Information,
                    MessageButtons::YesNo)
        != MessageAnswer::Yes)
        return;
    // The rule is read under the write lock, so that two desks deleting the
    // last two administrators cannot both pass it.
    WriteTransaction transaction(ModMain::DBConn());
    // Takes the name from the row rather than the box: the lookup ignores letter case, so typing
    // "ADMIN" can find a user stored as "admin", and the rule expects the stored form.
    if (RemovesLastAdministrator(ModMain::DBConn(), user.field(0).toString())) {
        user.close();
        ShowMessage(LastAdministratorText, QStringLiteral("删除失败"), MessageIcon::Warning);
        return;
    }
    // Success is told only after the commit; if the deletion or the commit throws, control leaves
    // for actOnUser's handlers and the window stays open.
    user.deleteCurrent();
    transaction.commit();
    user.close();
    ShowMessage(QStringLiteral("用户已删除"), QStringLiteral("删除成功"));
    unload();
}

void FrmModifyPassWord::CmdReture_Click()
{
    unload();
}

void FrmModifyPassWord::CmdClose_Click()
{
    unload();
}
