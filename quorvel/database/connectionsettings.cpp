/*
 * Builds connection settings for either engine: a file path for SQLite, or server fields parsed
 * from a libpq-style key=value string. describe turns them back into readable text.
 */
#include "connectionsettings.h"

#include <QStringList>

namespace quorvel {

ConnectionSettings ConnectionSettings::sqlite(const QString &filePath)
{
    ConnectionSettings s;
    s.engine = DbEngine::Sqlite;
    s.filePath = filePath;
    return s;
}

ConnectionSettings ConnectionSettings::fromConnInfo(const QString &connInfo)
{
    ConnectionSettings s;
    s.engine = DbEngine::Postgres;
    // Pairs are separated by single spaces, so a value must contain no space.
    const QStringList parts = connInfo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // Parts with no '=' or with '=' as their first character are skipped.
        if (eq <= 0)
            continue;
        const QString key = part.left(eq).trimmed();
        QString value = part.mid(eq + 1).trimmed();
        // Single quotes around a value are stripped, so 'abc' becomes abc. A lone quote character
        // is kept.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2);
        // host and hostaddr set the same field, so whichever comes later wins. A port or timeout
        // that is not a number becomes 0, as toInt returns 0 on failure.
        if (key == u"host" || key == u"hostaddr")
            s.host = value;
        else if (key == u"port")
            s.port = value.toInt();
        else if (key == u"dbname")
            s.databaseName = value;
        else if (key == u"user")
            s.user = value;
        else if (key == u"password")
            s.password = value;
        else if (key == u"connect_timeout")
            s.connectTimeoutSeconds = value.toInt();
    }
    return s;
}

QString ConnectionSettings::describe() const
{
    if (engine == DbEngine::Sqlite)
        return filePath;
    // The password is left out. The port is written as a number.
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(host).arg(port).arg(databaseName, user);
}

} // namespace quorvel
