// init and upgrade: create or bring a database to the current schema.
#include "clicommand.h"

#include "core/appversion.h"
#include "database/database.h"
#include "database/dberror.h"
#include "database/schema/schemacreator.h"
#include "database/serverinstall.h"
#include "database/schema/schemaversion.h"
#include "database/upgrade/schemaupgrade.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::cli {

namespace {

// Prints the shortest digits that read back as the same double, so a version has no padding zeros.
QString versionString(double version)
{
    return QString::number(version, 'g', QLocale::FloatingPointShortest);
}

// Opens the database the context names; for init, a missing database file is created first.
std::unique_ptr<Database> openDatabase(const CliContext &context, bool createFile)
{
    const ConnectionSettings settings = context.connectionSettings();
    QString error;
    // Only for SQLite and only for init: DB/KhEmpty.db under the data folder is passed to
    // ensureDatabaseFile with the target path before opening; upgrade passes createFile false, so
    // a missing file surfaces as an open error.
    if (settings.engine == DbEngine::Sqlite && createFile
        && !ensureDatabaseFile(QDir(context.dataDir).filePath(QStringLiteral("DB/KhEmpty.db")), settings.filePath,
                               nullptr, &error)) {
        printError(QStringLiteral("Cannot create %1: %2").arg(settings.filePath, error));
        return nullptr;
    }
    auto db = Database::open(settings, &error);
    if (!db)
        printError(QStringLiteral("Cannot open the database %1: %2").arg(settings.describe(), error));
    return db;
}

// Returns 2 when no database location is given and 1 for any failure to create, open or upgrade;
// on success prints the version after the upgrade.
int runInit(const CliContext &context)
{
    if (!context.hasDatabase()) {
        printError(QStringLiteral("init needs --data-dir DIR, --pg CONNINFO or QUORVEL_HOME"));
        return 2;
    }
    const ConnectionSettings settings = context.connectionSettings();
    std::unique_ptr<Database> db;
    if (settings.engine == DbEngine::Postgres) {
        // A database that opens exists: the server's maintenance database is asked only when
        // it does not.
        QString ignored;
        // The error is ignored because a failed open here only means the server database may not
        // exist yet.
        db = Database::open(settings, &ignored);
        bool created = false;
        QString error;
        if (!db && !createServerDatabaseIfMissing(settings, &created, &error)) {
            printError(QStringLiteral("Cannot create the database %1: %2").arg(settings.describe(), error));
            return 1;
        }
        if (created)
            printOut(QStringLiteral("Created the database %1.").arg(settings.databaseName));
    }
    // For SQLite, and for a server database that did not open at first, db is still null here;
    // with server settings the createFile argument has no effect.
    if (!db)
        db = openDatabase(context, true);
    if (!db)
        return 1;
    try {
        // A server database that has no tables yet gets the whole schema; anything else is
        // upgraded, which leaves a current database as it is.
        if (db->engine() == DbEngine::Postgres && !db->tableExists(QStringLiteral("tb_conf")))
            createSchema(*db);
        const SchemaUpgradeReport report = runSchemaUpgrade(*db);
        printOut(versionString(report.versionAfter));
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

int runUpgrade(const CliContext &context)
{
    if (!context.hasDatabase()) {
        printError(QStringLiteral("upgrade needs --data-dir DIR, --pg CONNINFO or QUORVEL_HOME"));
        return 2;
    }
    auto db = openDatabase(context, false);
    if (!db)
        return 1;
    try {
        // Without tb_conf the database is refused rather than upgraded; unlike init, upgrade never
        // creates a schema.
        if (!db->tableExists(QStringLiteral("tb_conf"))) {
            printError(QStringLiteral("%1 is not a database of this program.").arg(db->settings().describe()));
            return 1;
        }
        const SchemaUpgradeReport report = runSchemaUpgrade(*db);
        // Prints both versions on one line, the one found and the one left after the upgrade.
        printOut(
            QStringLiteral("%1 -> %2").arg(versionString(report.versionBefore), versionString(report.versionAfter)));
    } catch (const DbError &e) {
        printError(e.message());
        return 1;
    }
    return 0;
}

const bool registered =
    registerCommand(
        {QStringLiteral("init"),
         QStringLiteral("init                 create the database when missing, upgrade it, print its version"),
         runInit})
    && registerCommand(
        {QStringLiteral("upgrade"),
         QStringLiteral("upgrade              upgrade an existing database, print the versions before and after"),
         runUpgrade});

} // namespace

} // namespace quorvel::cli
