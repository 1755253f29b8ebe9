/*
 * Creates the schema in a database and keeps a database file in place by copying it from an empty
 * template. ensureDatabaseFile first deletes leftover temporaries. When the database file is
 * missing or empty, it calls copyEmptyTemplateTo, which builds the template through
 * createEmptyTemplateFile if needed and copies it with replaceFileWithCopy. Both writers go
 * through AtomicSaveFile: they fill its temporary path and commit it onto the target only once the
 * content is complete.
 */
#include "schemacreator.h"

#include "core/atomicsavefile.h"
#include "database/database.h"
#include "database/dberror.h"
#include "codelistdata.h"
#include "ddlwriter.h"
#include "schemacatalog.h"
#include "schemaversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace quorvel {

using namespace Qt::StringLiterals;

void createSchema(Database &db)
{
    const DdlWriter ddl(db.engine());
    // Tables, indexes, both version rows and the shipped codes are committed together by the
    // single commit at the end.
    Transaction tx(db);
    for (const TableDef &table : schemaTables()) {
        for (const QString &statement : ddl.createTableWithIndexes(table))
            db.execute(statement);
    }
    writeSchemaVersion(db, schemaversion::currentText());
    writeSchemaRevision(db, schemaversion::indexRevisionItem(), schemaversion::kIndexRevision);
    fillShippedCodeLists(db);
    tx.commit();
}

bool createEmptyTemplateFile(const QString &path, QString *error)
{
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath())) {
        *error = u"Cannot create the folder %1."_s.arg(target.absolutePath());
        return false;
    }
    // Built under a temporary name beside the target, synced and renamed when complete.
    AtomicSaveFile save(target.absoluteFilePath());
    if (!save.open()) {
        *error = save.errorString();
        return false;
    }
    // The save file's own handle is closed so that the SQLite connection alone writes the
    // temporary file.
    save.device().close();
    {
        std::unique_ptr<Database> db = Database::open(ConnectionSettings::sqlite(save.temporaryPath()), error);
        if (!db)
            return false;
        try {
            createSchema(*db);
        } catch (const DbError &e) {
            *error = e.message();
            return false;
        }
    }
    if (!save.commit()) {
        *error = save.errorString();
        return false;
    }
    return true;
}

bool replaceFileWithCopy(const QString &source, const QString &target, QString *error)
{
    const QFileInfo targetInfo(target);
    if (!QFileInfo::exists(source)) {
        *error = u"The file %1 does not exist."_s.arg(source);
        return false;
    }
    if (!QDir().mkpath(targetInfo.absolutePath())) {
        *error = u"Cannot create the folder %1."_s.arg(targetInfo.absolutePath());
        return false;
    }
    AtomicSaveFile save(targetInfo.absoluteFilePath());
    if (!save.open()) {
        *error = save.errorString();
        return false;
    }
    save.device().close();
    // QFile::copy does not overwrite an existing file, so the empty temporary left by open is
    // removed first.
    QFile::remove(save.temporaryPath());
    if (!QFile::copy(source, save.temporaryPath())) {
        *error = u"Cannot copy %1."_s.arg(source);
        return false;
    }
    if (!save.commit()) {
        *error = save.errorString();
        return false;
    }
    return true;
}

bool copyEmptyTemplateTo(const QString &templateFile, const QString &databaseFile, QString *error)
{
    if (isMissingDatabaseFile(templateFile) && !createEmptyTemplateFile(templateFile, error))
        return false;
    return replaceFileWithCopy(templateFile, databaseFile, error);
}

bool isMissingDatabaseFile(const QString &path)
{
    const QFileInfo info(path);
    // An empty regular file counts as missing; a directory at the path counts as present.
    return !info.exists() || (info.isFile() && info.size() == 0);
}

int removeStaleTemporaries(const QString &file, const QDateTime &olderThan)
{
    const QFileInfo target(file);
    const QDir folder = target.absoluteDir();
    // The short temporaries of this version and the "<name>.XXXXXX.tmp" ones of the first
    // release, with the journals SQLite keeps beside a database.
    const QRegularExpression older(u"^"_s + QRegularExpression::escape(target.fileName())
                                   + u"\\.[A-Za-z0-9]{6}\\.tmp(-journal|-wal|-shm)?$"_s);
    int removed = 0;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // A file is removed only when its name looks like a temporary and it is older than the
        // cutoff; only successful removals are counted.
        if ((AtomicSaveFile::isTemporaryName(name) || older.match(name).hasMatch()) && entry.lastModified() < olderThan
            && QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

bool ensureDatabaseFile(const QString &templateFile, const QString &databaseFile, bool *created, QString *error)
{
    // A creation takes well under a minute; anything older was left by a run that was killed.
    const QDateTime stale = QDateTime::currentDateTime().addSecs(-60);
    removeStaleTemporaries(templateFile, stale);
    removeStaleTemporaries(databaseFile, stale);
    // Cleared before any failure path, so a false return never reports a creation.
    if (created)
        *created = false;
    // An existing non-empty database is kept as it is, and the template is not consulted.
    if (!isMissingDatabaseFile(databaseFile))
        return true;
    if (!copyEmptyTemplateTo(templateFile, databaseFile, error))
        return false;
    if (created)
        *created = true;
    return true;
}

} // namespace quorvel
