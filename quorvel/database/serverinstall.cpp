/*
 * Creates the program's PostgreSQL database through the server's maintenance database "postgres".
 * createServerDatabaseIfMissing only adds a database of the configured name when none exists.
 * installServerDatabase drops and recreates the fixed name "cvkh", then builds the schema in it
 * through a second connection. A DbError becomes false with *error set, or a refused Outcome
 * carrying its message.
 */
#include "serverinstall.h"

#include "database.h"
#include "dberror.h"
#include "schema/schemacreator.h"

namespace quorvel {

namespace {
const QString kDatabaseName = QStringLiteral("cvkh");
} // namespace

bool createServerDatabaseIfMissing(const ConnectionSettings &settings, bool *created, QString *error)
{
    *created = false;
    ConnectionSettings maintenanceSettings = settings;
    maintenanceSettings.databaseName = QStringLiteral("postgres");
    auto maintenance = Database::open(maintenanceSettings, error);
    if (!maintenance)
        return false;
    try {
        // An existing database of that name counts as success, and *created stays false.
        if (maintenance
                ->scalar(QStringLiteral("select count(*) from pg_database where datname=?"), {settings.databaseName})
                .toInt()
            > 0)
            return true;
        // The name comes from the user: quoted as an identifier, never spliced bare.
        QString quoted = settings.databaseName;
        // Doubling each double quote keeps a name such as a"b one identifier inside the
        // surrounding quotes.
        quoted.replace(u'"', QStringLiteral("\"\""));
        maintenance->execute(QStringLiteral("create database \"%1\" encoding 'UTF8' template template0").arg(quoted));
    } catch (const DbError &e) {
        *error = e.message();
        return false;
    }
    *created = true;
    return true;
}

Outcome installServerDatabase(const ServerLogin &login)
{
    QString error;
    auto maintenance = Database::open(login.settingsFor(QStringLiteral("postgres")), &error);
    if (!maintenance)
        return Outcome::refused(QStringLiteral("安装失败，服务器不存在或连接用户名、口令错误"));
    try {
        // Other sessions on the old database are ended, as taking it offline did.
        maintenance->execute(QStringLiteral("drop database if exists %1 with (force)").arg(kDatabaseName));
        maintenance->execute(
            QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(kDatabaseName));
    } catch (const DbError &e) {
        return Outcome::refused(QStringLiteral("安装失败，错误信息：\r") + e.message());
    }
    // The schema must be built inside the new database, so it is opened on its own connection
    // rather than through "postgres".
    auto db = Database::open(login.settingsFor(kDatabaseName), &error);
    try {
        // A failed open is raised as a DbError, so it takes the same cleanup path as a failing
        // schema build.
        if (!db)
            throw DbError(error);
        createSchema(*db);
    } catch (const DbError &e) {
        // The connection to the new database is closed before the drop, so this program holds no
        // session on the database it removes.
        db.reset();
        // A failing cleanup drop is ignored; the refusal reports the error that caused the
        // cleanup.
        try {
            maintenance->execute(QStringLiteral("drop database if exists %1 with (force)").arg(kDatabaseName));
        } catch (const DbError &) {
        }
        return Outcome::refused(QStringLiteral("安装失败，错误信息：\r") + e.message());
    }
    return Outcome::success(QStringLiteral("数据库安装完成，软件需要重启!"));
}

} // namespace quorvel
