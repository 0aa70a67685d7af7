#pragma once

#include <QString>

class DbError;

// The common causes of an engine failure that an operator can act on.
enum class FailureCause {
    Busy,              // another program holds the book's lock
    ReadOnlyFolder,    // the folder refuses the book's log files
    ReadOnlyFile,
    DiskFull,
    Damaged,
    NotADatabase,
    CannotOpen,
    ServerUnreachable, // no server answers at the address the settings give
    LoginRefused,      // the server refuses the user or its password
    NoSuchDatabase,    // the server holds no database of that name
    ServerGone,        // the server's connection broke off
    Other,
};

FailureCause CauseOf(const DbError &error);

// "错误描述：" + a Chinese description of the cause where it is a common one
// + the engine's own text + CR LF + "错误代码：" + the number in signed
// decimal: how a failure is told to the operator. For an uncommon cause the
// engine's text stands alone, as "错误描述：no such table: x".
QString FailureText(const DbError &error);
