/*
 * Derives the places of book and settings from the application folder and reads single settings.
 * Each reader opens the settings file for itself, so no value is kept here between calls.
 */
#include "book/BookPlace.h"

#include "platform/Platform.h"

#include <QDir>
#include <QSettings>

namespace ModMain {

QString DatabasePath()
{
    return QDir(ApplicationFolder()).filePath(QStringLiteral("DateBase/DateBase.mdb"));
}

QString SettingsPath()
{
    return QDir(ApplicationFolder()).filePath(QStringLiteral("DateBase/Kelvane.ini"));
}

QString SignInPasswordPrefill()
{
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    // Unlike the company and the server, this value keeps any spaces at its ends.
    return settings.value(QStringLiteral("SignInPasswordPrefill")).toString();
}

QString CompanyName()
{
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Company")).toString().trimmed();
}

BookLocation Book()
{
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    const QString server = settings.value(QStringLiteral("Server")).toString().trimmed();
    // A server setting of spaces alone counts as unset, and the file is used.
    return server.isEmpty() ? BookLocation::File(DatabasePath()) : BookLocation::Server(server);
}

} // namespace ModMain
