#include "shell/FailureMessage.h"

#include "platform/DbError.h"
#include "platform/MessageBox.h"

QString FailureText(const DbError &error)
{
    return QStringLiteral("错误描述：") + error.text() + QStringLiteral("\r\n错误代码：") + QString::number(error.number());
}

void ReportFailure(const DbError &error)
{
    ShowMessage(FailureText(error), QStringLiteral("非法操作"), MessageIcon::Error);
}
