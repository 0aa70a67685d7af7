#pragma once

#include "platform/BookLocation.h"

#include <QString>

// Where the program's book and settings are: the part of the process-wide
// module that the database tool shares with the program.
namespace ModMain {

// `DateBase/DateBase.mdb` below the application folder; nothing else is tried.
QString DatabasePath();
// `DateBase/Kelvane.ini` beside the database: the installation's settings.
QString SettingsPath();
// The book the program works on: the server book the settings name with
// `Server=` (a libpq connection string), else the file DatabasePath().
BookLocation Book();
// The text pre-filled into the sign-in password box; empty unless configured.
QString SignInPasswordPrefill();
// The office's name that printed payslips and sheets carry (`Company=`);
// empty unless configured.
QString CompanyName();

} // namespace ModMain
