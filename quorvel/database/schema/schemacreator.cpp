#include "schemacreator.h"

#include "core/atomicsavefile.h"
#include "core/filesync.h"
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
#include <QTemporaryFile>

#include <filesystem>

namespace quorvel {

using namespace Qt::StringLiterals;

void createSchema(Database &db)
{
    const DdlWriter ddl(db.engine());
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

namespace {

// A closed, empty temporary file in `folder` that the caller owns, under a short name so that a
// long target name still leaves room for it; empty text on failure.
QString makeTemporaryFile(const QString &folder, QString *error)
{
    QTemporaryFile temp(AtomicSaveFile::temporaryTemplate(folder));
    temp.setAutoRemove(false);
    if (!temp.open()) {
        *error = temp.errorString();
        return {};
    }
    const QString name = temp.fileName();
    temp.close();
    return name;
}

// Renames a complete temporary file over the target; the data is on the disk before the
// rename and the rename is on the disk before this returns, so a power cut leaves the old file
// or the whole new one.
bool moveIntoPlace(const QString &from, const QString &to, QString *error)
{
    if (!syncFileToDisk(from)) {
        *error = u"Cannot write %1 to the disk."_s.arg(QDir::toNativeSeparators(from));
        QFile::remove(from);
        return false;
    }
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            code);
    if (code) {
        *error = QString::fromLocal8Bit(code.message());
        QFile::remove(from);
        return false;
    }
    syncFolderToDisk(QFileInfo(to).absolutePath());
    return true;
}

} // namespace

bool createEmptyTemplateFile(const QString &path, QString *error)
{
    QString message;
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath())) {
        *error = u"Cannot create the folder %1."_s.arg(target.absolutePath());
        return false;
    }
    const QString temp = makeTemporaryFile(target.absolutePath(), &message);
    if (temp.isEmpty()) {
        *error = message;
        return false;
    }
    {
        std::unique_ptr<Database> db = Database::open(ConnectionSettings::sqlite(temp), &message);
        if (!db) {
            QFile::remove(temp);
            *error = message;
            return false;
        }
        try {
            createSchema(*db);
        } catch (const DbError &e) {
            db.reset();
            QFile::remove(temp);
            *error = e.message();
            return false;
        }
    }
    return moveIntoPlace(temp, target.absoluteFilePath(), error);
}

bool replaceFileWithCopy(const QString &source, const QString &target, QString *error)
{
    QString message;
    const QFileInfo targetInfo(target);
    if (!QFileInfo::exists(source)) {
        *error = u"The file %1 does not exist."_s.arg(source);
        return false;
    }
    if (!QDir().mkpath(targetInfo.absolutePath())) {
        *error = u"Cannot create the folder %1."_s.arg(targetInfo.absolutePath());
        return false;
    }
    const QString temp = makeTemporaryFile(targetInfo.absolutePath(), &message);
    if (temp.isEmpty()) {
        *error = message;
        return false;
    }
    QFile::remove(temp);
    if (!QFile::copy(source, temp)) {
        *error = u"Cannot copy %1."_s.arg(source);
        QFile::remove(temp);
        return false;
    }
    // The copy keeps the source's permissions; a read-only template must not make a read-only database.
    QFile::setPermissions(temp, QFile::permissions(temp) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    return moveIntoPlace(temp, targetInfo.absoluteFilePath(), error);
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
    if (created)
        *created = false;
    if (!isMissingDatabaseFile(databaseFile))
        return true;
    if (!copyEmptyTemplateTo(templateFile, databaseFile, error))
        return false;
    if (created)
        *created = true;
    return true;
}

} // namespace quorvel
