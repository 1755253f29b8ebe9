#pragma once

#include "dbengine.h"

#include <QString>

namespace quorvel {

/// Where a database lives: a file for the embedded engine, or a server, port, database name
/// and login for the server engine. The password is held in memory only.
struct ConnectionSettings
{
    DbEngine engine = DbEngine::Sqlite;
    QString filePath; // SQLite
    QString host;     // PostgreSQL: host name, address or socket folder
    int port = 5432;
    QString databaseName;
    QString user;
    QString password;
    int connectTimeoutSeconds = 5;
    /// The database of another system (the cadre link): the program reads it and creates
    /// nothing in it, not even the helper functions of its statements.
    bool otherSystem = false;

    static ConnectionSettings sqlite(const QString &filePath);
    /// Parses a libpq-style "key=value ..." connection string (host, port, dbname, user,
    /// password, connect_timeout); unknown keys are ignored.
    static ConnectionSettings fromConnInfo(const QString &connInfo);
    /// The same string back, without the password.
    QString describe() const;
};

} // namespace quorvel
