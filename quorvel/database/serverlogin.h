#pragma once

#include "connectionsettings.h"

#include <QString>

namespace quorvel {

/// The network edition's server and login as the connection dialog keeps them: server address
/// ("DBServer", "." or empty for this computer, "host" or "host:port"), login ("DBUser") and
/// password (credential store). Missing values take their defaults.
struct ServerLogin
{
    QString server;
    QString user;
    QString password;

    /// Reads the stored values and applies the defaults: server ".", login defaultServerUser(),
    /// password defaultServerPassword().
    static ServerLogin fromSettings();
    /// Stores the three values as the dialog entered them (the password in the credential store).
    /// Returns false when the password could be kept for this run only.
    static bool store(const QString &server, const QString &user, const QString &password);

    /// Settings for a database of this server.
    ConnectionSettings settingsFor(const QString &databaseName) const;
};

/// The login used when "DBUser" is empty.
QString defaultServerUser();

} // namespace quorvel
