#pragma once

#include <QString>

// Types the two entries into the visible sign-in window and presses 登录.
void SignInAs(const QString &userName, const QString &password);
