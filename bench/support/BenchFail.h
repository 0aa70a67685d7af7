#pragma once

#include <QString>

// Ends the bench with status 2, the reason on standard error after the
// bench's name.
[[noreturn]] void Fail(const QString &why);
