// backup, restore, import-inspections: whole-database backups for scheduled runs, and the
// import of inspections from export files, as the main window's commands do them.
#include "clicommand.h"

#ifdef HAVE_QUORVEL_TRANSFER

#include "core/progress.h"
#include "database/database.h"
#include "database/dberror.h"
#include "transfer/databaseinuse.h"
#include "transfer/filebackup.h"
#include "transfer/inspectionimport.h"
#include "transfer/serverbackup.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace quorvel::cli {

namespace {

using namespace Qt::StringLiterals;

// The one FILE argument of a command; prints the usage and gives false otherwise.
bool oneFileArgument(const CliContext &context, const QString &usage, QString *file)
{
    // Refuses when there is no database source, when there is not exactly one argument, or when
    // that argument starts with '-'. The file is then made absolute against the current directory.
    if (!context.hasDatabase() || context.arguments.size() != 1 || context.arguments.first().startsWith(u'-')) {
        printError(usage);
        return false;
    }
    *file = QFileInfo(context.arguments.first()).absoluteFilePath();
    return true;
}

int runBackup(const CliContext &context)
{
    QString target;
    if (!oneFileArgument(context, u"usage: backup OUT"_s, &target))
        return 2;
    Outcome outcome;
    // A server backup works from the connection settings alone. A file database is opened, and the
    // backup is taken from the open connection.
    if (context.connectionSettings().engine == DbEngine::Postgres) {
        outcome = backupServerDatabase(context.connectionSettings(), target);
    } else {
        auto db = context.openDatabase();
        if (!db)
            return 1;
        outcome = backupDatabaseFile(*db, target);
    }
    if (!outcome) {
        printError(outcome.message);
        return 1;
    }
    printOut(u"Backup written to %1"_s.arg(QDir::toNativeSeparators(target)));
    return 0;
}

int runRestore(const CliContext &context)
{
    QString source;
    if (!oneFileArgument(context, u"usage: restore IN"_s, &source))
        return 2;
    const ConnectionSettings settings = context.connectionSettings();
    Outcome outcome;
    QString safetyCopy;
    if (settings.engine == DbEngine::Postgres) {
        {
            auto db = context.openDatabase();
            if (!db)
                return 1;
            try {
                // Any other session at all refuses the restore. The error is printed and nothing
                // is changed.
                if (const int others = DatabaseInUse::otherServerSessions(*db); others > 0) {
                    printError(u"The database %1 is in use by %2 other connection(s); nothing was restored."_s.arg(
                        settings.databaseName, QString::number(others)));
                    return 1;
                }
            } catch (const DbError &e) {
                printError(e.message());
                return 1;
            }
        }
        // The replaced database is dumped into the data folder when there is one, else beside
        // the backup.
        outcome = restoreServerDatabase(settings, source,
                                        context.dataDir.isEmpty() ? QString() : QDir(context.dataDir).filePath(u"DB"_s),
                                        &safetyCopy);
    } else {
        // For a file database no connection is opened. Only whether another program holds the file
        // is checked.
        if (DatabaseInUse::fileInUseElsewhere(settings.filePath)) {
            printError(u"The database %1 is open in another program; nothing was restored."_s.arg(
                QDir::toNativeSeparators(settings.filePath)));
            return 1;
        }
        // safetyCopy receives the path of the kept copy of the replaced database. When it stays
        // empty, the message below leaves out the "kept as" clause.
        outcome = restoreDatabaseFile(source, settings.filePath, &safetyCopy);
    }
    if (!outcome) {
        printError(outcome.message);
        return 1;
    }
    printOut(u"Restored %1 from %2"_s.arg(settings.describe(), QDir::toNativeSeparators(source))
             + (safetyCopy.isEmpty()
                    ? QString()
                    : u" (the replaced database is kept as %1)"_s.arg(QDir::toNativeSeparators(safetyCopy))));
    return 0;
}

int runImportInspections(const CliContext &context)
{
    QString file;
    if (!oneFileArgument(context, u"usage: import-inspections FILE"_s, &file))
        return 2;
    auto db = context.openDatabase();
    if (!db)
        return 1;
    // The private copy goes where the program keeps it ("DB/khIn.db"); a server database without
    // a data folder uses a temporary one.
    QTemporaryDir scratch;
    // With a data folder of /srv/q the copy goes to /srv/q/DB/khIn.db. Without one it goes to
    // khIn.db inside the temporary folder.
    const QString copyPath =
        context.dataDir.isEmpty() ? scratch.filePath(u"khIn.db"_s) : QDir(context.dataDir).filePath(u"DB/khIn.db"_s);
    NullProgress progress;
    const InspectionImportResult result = importInspections(*db, file, copyPath, progress);
    if (!result.outcome) {
        printError(result.outcome.message);
        return 1;
    }
    printOut(u"Imported %1 inspection(s), %2 event(s), %3 new form(s) from %4"_s.arg(
        QString::number(result.inspections), QString::number(result.events), QString::number(result.formsAdded),
        QDir::toNativeSeparators(file)));
    return 0;
}

// The registrations are chained with &&, so each later command is registered only if the one
// before returned true.
const bool registered =
    registerCommand(
        {u"backup"_s, u"backup OUT           write a backup of the whole database to OUT, print its name"_s, runBackup})
    && registerCommand(
        {u"restore"_s,
         u"restore IN           replace the whole database by the backup IN (refused while it is in use)"_s,
         runRestore})
    && registerCommand(
        {u"import-inspections"_s,
         u"import-inspections FILE  add the inspections of an export file (.db, .khbak or a legacy Jet file)"_s,
         runImportInspections});

} // namespace

} // namespace quorvel::cli

#endif
