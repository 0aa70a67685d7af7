/*
 * Adds one row to the table 管理用户 through the process-wide Users recordset. opened() opens that
 * recordset, CmdOK_Click checks the typed entries one after another, and storeUser hashes the
 * password and writes the row. closeEvent closes the recordset again, so storeUser depends on an
 * opened() that succeeded and on the window still being open.
 */
#include "administration/FrmAddUsers.h"

#include "book/Passwords.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/Fields.h"
#include "screens/LockableComboBox.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"
#include "shell/TypedEntries.h"
#include "toolkit/MessageBox.h"

#include <QCloseEvent>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

namespace {

// Inclusive: 15 characters pass and 16 are refused, for the user name and the password alike.
const int LongestEntry = 15;

// The rights box: typed rights are stored as typed, never completed, never
// added to the list.
QWidget *NewRightsBox(QWidget *parent, const QJsonObject &control)
{
    QStringList items;
    for (const QJsonValue &item : control.value(QLatin1String("items")).toArray())
        items << item.toString();
    return NewComboBox(parent, control.value(QLatin1String("name")).toString(), items);
}

} // namespace

FrmAddUsers::FrmAddUsers() : FormWindow(QStringLiteral("FrmAddUsers"), {{QStringLiteral("rights"), NewRightsBox}})
{
    TxtUserName = form().get<QLineEdit>(QStringLiteral("TxtUserName"));
    TxtPassWord = form().get<QLineEdit>(QStringLiteral("TxtPassWord"));
    TxtOkPwd = form().get<QLineEdit>(QStringLiteral("TxtOkPwd"));
    CmbPopedom = form().get<LockableComboBox>(QStringLiteral("CmbPopedom"));
    form().onClick(QStringLiteral("CmdOK"), this, &FrmAddUsers::CmdOK_Click);
    form().onClick(QStringLiteral("CmdCancel"), this, &FrmAddUsers::CmdCancel_Click);
}

bool FrmAddUsers::opened()
{
    // Indexes count from 0, so each opening preselects the second rights entry.
    CmbPopedom->setCurrentIndex(1);
    Recordset &users = ModMain::Rs().Users;
    // The recordset is shared, so one that is already open is used as it stands and not opened a
    // second time.
    if (users.isOpen())
        return true;
    try {
        users.openTable(QStringLiteral("管理用户"), ModMain::DBConn(), LockKind::Pessimistic);
    } catch (const DbError &error) {
        ReportFailure(error);
        return false;
    }
    return true;
}

void FrmAddUsers::CmdOK_Click()
{
    const QStringList typed = TypedTexts({TxtUserName, TxtPassWord, TxtOkPwd});
    const QString &userName = typed[0];
    const QString &password = typed[1];
    const QString &confirmation = typed[2];

    if (RefusedAsIncomplete(typed, {QStringLiteral("请输入要添加的用户名及密码 "), QStringLiteral("错误提示"),
                                    MessageIcon::Information}))
        return;
    // The confirmation needs no length test of its own, because the next check makes it equal to
    // the password.
    if (userName.length() > LongestEntry || password.length() > LongestEntry) {
        ShowMessage(QStringLiteral("用户名与密码长度不能大于15"), QStringLiteral("验证错误"), MessageIcon::Information);
        return;
    }
    if (confirmation != password) {
        ShowMessage(QStringLiteral("两次密码不一致 "), QStringLiteral("验证错误"), MessageIcon::Warning);
        return;
    }
    storeUser(userName, password, CmbPopedom->currentText().trimmed());
}

void FrmAddUsers::storeUser(const QString &userName, const QString &password, const QString &rights)
{
    Recordset &users = ModMain::Rs().Users;
    QString stored;
    // Hashing comes before addNew, so a failure here leaves no pending row to cancel.
    try {
        stored = HashPassWord(password);
    } catch (const std::exception &failure) {
        ShowMessage(QStringLiteral("用户没有添加：") + QString::fromUtf8(failure.what()), QStringLiteral("添加失败"),
                    MessageIcon::Error);
        return;
    }
    try {
        // Fields go by position: 0 the name, 1 the hash and never the typed password, 2 the
        // rights.
        users.addNew();
        users.setField(0, userName);
        users.setField(1, stored);
        users.setField(2, rights);
        users.update();
    } catch (const DbError &error) {
        // Above all a name the table already holds (its uniqueness ignores
        // letter case); the pending row goes, so nothing is half-stored.
        users.cancelUpdate();
        // True means the failure has already been told, so a second message is not shown.
        if (ReportIfUnavailable(error))
            return;
        ShowMessage(QStringLiteral("用户已存在 "), QStringLiteral("提示信息"), MessageIcon::Information);
        return;
    }
    ShowMessage(QStringLiteral("用户添加成功"), QStringLiteral("添加成功"));
    // Reached only once the row is stored; the refusals return earlier and leave the window open
    // with its entries to correct.
    unload();
}

void FrmAddUsers::CmdCancel_Click()
{
    unload();
}

void FrmAddUsers::closeEvent(QCloseEvent *event)
{
    // The next opened() then finds the recordset closed and opens the table anew.
    ModMain::Rs().Users.close();
    event->accept();
}
