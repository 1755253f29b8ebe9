#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <libpq-fe.h>

namespace quorvel {

class Database;

/// The server's client library, for the few paths that talk to it directly on the Qt driver's
/// own connection (bulk loads, large scans). It is resolved when first used: the driver plugin
/// has loaded it by then, and programs that never take these paths do not pay for it at start.
struct LibPq
{
    decltype(&PQexec) exec = nullptr;
    decltype(&PQexecParams) execParams = nullptr;
    decltype(&PQresultStatus) resultStatus = nullptr;
    decltype(&PQresultErrorField) resultErrorField = nullptr;
    decltype(&PQerrorMessage) errorMessage = nullptr;
    decltype(&PQclear) clear = nullptr;
    decltype(&PQputCopyData) putCopyData = nullptr;
    decltype(&PQputCopyEnd) putCopyEnd = nullptr;
    decltype(&PQgetResult) getResult = nullptr;
    decltype(&PQntuples) ntuples = nullptr;
    decltype(&PQgetvalue) getvalue = nullptr;
    decltype(&PQgetlength) getlength = nullptr;
    decltype(&PQgetisnull) getisnull = nullptr;

    /// The library with every function above, or null when it cannot be loaded.
    static const LibPq *get();

    /// The message of a failed result, with its context; the connection's message without one.
    QString resultError(PGconn *conn, const PGresult *result) const;
    QString connectionError(PGconn *conn) const;
};

/// The client connection under a server database's Qt connection; null for SQLite or when the
/// driver does not give it.
PGconn *serverConnection(const Database &db);

/// A statement with "?" placeholders as the server's own protocol numbers them ($1, $2, …), in
/// UTF-8. Question marks inside quoted texts and names are left alone.
QByteArray numberedPlaceholders(QStringView sql);

} // namespace quorvel
