#pragma once

#include <QString>

class DbError;

// "错误描述：" + the engine's text + CR LF + "错误代码：" + the number in
// signed decimal: how an engine failure is told to the operator.
QString FailureText(const DbError &error);

// Shows FailureText in the error box titled "非法操作".
void ReportFailure(const DbError &error);
