#include "serverlogin.h"

#include "core/credentialstore.h"
#include "core/registry.h"

namespace quorvel {

QString defaultServerUser()
{
    const QString configured = RegRead(QStringLiteral("DefaultServerUser"));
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
    return CredentialStore::write(QString::fromUtf16(credentialkeys::ServerPassword), password);
}

namespace {

struct ServerAddress
{
    QString host;
    int port = 5432;
    bool portGiven = false;
    bool portValid = true;
};

// "host", "host:port", "[v6]:port" or a bare IPv6 address (more than one colon, no port).
ServerAddress parseServerAddress(const QString &text)
{
    ServerAddress address;
    QString host = text.trimmed();
    if (host.startsWith(u'[')) {
        const qsizetype close = host.indexOf(u']');
        if (close > 0) {
            const QString rest = host.mid(close + 1);
            address.host = host.mid(1, close - 1);
            if (rest.startsWith(u':')) {
                address.portGiven = true;
                address.port = rest.mid(1).toInt(&address.portValid);
            } else {
                address.portValid = rest.isEmpty();
            }
            address.portValid = address.portValid && address.port >= 1 && address.port <= 65535;
            return address;
        }
    }
    const qsizetype colon = host.lastIndexOf(u':');
    if (colon >= 0 && host.count(u':') == 1) {
        address.portGiven = true;
        address.port = host.mid(colon + 1).toInt(&address.portValid);
        address.portValid = address.portValid && address.port >= 1 && address.port <= 65535;
        host = host.left(colon);
    }
    address.host = host.trimmed();
    return address;
}

} // namespace

Outcome ServerLogin::checkServerText(const QString &text)
{
    const ServerAddress address = parseServerAddress(text);
    if (!address.portValid)
        return Outcome::refused(
            QStringLiteral("服务器地址中的端口不正确：端口应为1到65535之间的数字，如“192.168.1.10:5432”。"));
    if (address.portGiven && address.host.isEmpty())
        return Outcome::refused(QStringLiteral("请在端口前填写服务器地址，如“192.168.1.10:5432”。"));
    return Outcome::success();
}

ConnectionSettings ServerLogin::settingsFor(const QString &databaseName) const
{
    ConnectionSettings s;
    s.engine = DbEngine::Postgres;
    // "host:port", or a socket folder given as an absolute path with an optional ":port".
    const ServerAddress address = parseServerAddress(server);
    QString host = address.host;
    if (host == u"." || host.compare(QStringLiteral("(local)"), Qt::CaseInsensitive) == 0)
        host.clear(); // the local server through its default socket
    if (address.portGiven && address.portValid)
        s.port = address.port;
    s.host = host;
    s.user = user;
    s.password = password;
    s.databaseName = databaseName;
    s.connectTimeoutSeconds = 5;
    return s;
}

} // namespace quorvel
