/*
 * Reads the connection settings afresh on each load(), environment first, then the user's INI
 * file.
 */
#include "Settings.h"

#include <QSettings>

namespace session {

Settings Settings::load()
{
    QSettings file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("VELQA"),
                   QStringLiteral("ParametrosCusteio"));
    const auto read = [&file](const char *variable, const QString &key, const QString &fallback = {}) {
        // A variable that is set but empty still wins: an empty VELQA_USER_NAME gives an empty
        // name, not the file's value or the fallback.
        if (qEnvironmentVariableIsSet(variable))
            return qEnvironmentVariable(variable);
        return file.value(QStringLiteral("connection/") + key, fallback).toString();
    };
    Settings s;
    s.serverName = read("VELQA_SERVER_NAME", QStringLiteral("serverName"));
    s.userName = read("VELQA_USER_NAME", QStringLiteral("userName"), QStringLiteral("velqa$admin"));
    s.password = read("VELQA_PASSWORD", QStringLiteral("password"));
    s.rolePassword = read("VELQA_ROLE_PASSWORD", QStringLiteral("rolePassword"));
    return s;
}

} // namespace session
