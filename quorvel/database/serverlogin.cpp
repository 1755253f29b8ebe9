/*
 * Turns the network edition's stored server address, login and password into PostgreSQL connection
 * settings. fromSettings reads the stored values and fills any empty one with its default, and
 * store writes them back. settingsFor splits the address into host and port for a given database
 * name.
 */
#include "serverlogin.h"

#include "core/credentialstore.h"
#include "core/registry.h"

namespace quorvel {

QString defaultServerUser()
{
    const QString configured = RegRead(QStringLiteral("DefaultServerUser"));
    // An empty or missing "DefaultServerUser" setting falls back to "sa".
    return configured.isEmpty() ? QStringLiteral("sa") : configured;
}

ServerLogin ServerLogin::fromSettings()
{
    ServerLogin login;
    login.server = RegRead(QString::fromUtf16(settingkeys::DbServer));
    login.user = RegRead(QString::fromUtf16(settingkeys::DbUser));
    login.password = CredentialStore::read(QString::fromUtf16(credentialkeys::ServerPassword));
    if (login.server.isEmpty())
        login.server = QStringLiteral(".");
    if (login.user.isEmpty())
        login.user = defaultServerUser();
    if (login.password.isEmpty())
        login.password = defaultServerPassword();
    return login;
}

bool ServerLogin::store(const QString &server, const QString &user, const QString &password)
{
    RegWrite(QString::fromUtf16(settingkeys::DbServer), server);
    RegWrite(QString::fromUtf16(settingkeys::DbUser), user);
    // Only the credential store's result is returned; the two registry writes report nothing.
    return CredentialStore::write(QString::fromUtf16(credentialkeys::ServerPassword), password);
}

ConnectionSettings ServerLogin::settingsFor(const QString &databaseName) const
{
    ConnectionSettings s;
    s.engine = DbEngine::Postgres;
    QString host = server.trimmed();
    // "." and "(local)" in any case both mean this computer, and are passed on as an empty host.
    if (host == u"." || host.compare(QStringLiteral("(local)"), Qt::CaseInsensitive) == 0)
        host.clear(); // the local server through its default socket
    // "host:port", or a socket folder given as an absolute path with an optional ":port".
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    // Only a colon after the first character can start a port, and only when the rest is a whole
    // number. "db:5433" gives host "db" and port 5433, while "db:x" stays the host as written with
    // the port left unset.
    if (colon > 0) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok) {
            s.port = port;
            host = host.left(colon);
        }
    }
    s.host = host;
    s.user = user;
    s.password = password;
    s.databaseName = databaseName;
    // Five seconds keeps an unreachable server from holding the caller for long.
    s.connectTimeoutSeconds = 5;
    return s;
}

} // namespace quorvel
