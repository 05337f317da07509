#pragma once
// The module's configuration: the account of a self-made connection, its
// password and the password of the VELQA_USER role. Read from the
// environment (VELQA_SERVER_NAME, VELQA_USER_NAME, VELQA_PASSWORD,
// VELQA_ROLE_PASSWORD) or, when a variable is unset, from the settings file
// ~/.config/VELQA/ParametrosCusteio.conf, section [connection] (keys
// serverName, userName, password, rolePassword). Never logged or shown.

#include <QString>

namespace session {

struct Settings {
    QString serverName;   //!< database of a self-made connection; empty: libpq environment
    QString userName;     //!< account of a self-made connection ("velqa$admin" unless set)
    QString password;     //!< its password; empty: libpq environment / trust
    QString rolePassword; //!< password of the VELQA_USER role

    static Settings load();
};

} // namespace session
