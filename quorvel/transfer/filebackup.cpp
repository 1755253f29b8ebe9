/*
 * Backs up the open SQLite database to a file and restores a file in two steps. Both write through
 * AtomicSaveFile: the data go to its temporary path and commit() puts them in place.
 * FileRestore::prepare() must succeed before replace(). It keeps the checked temporary copy in
 * m_replacement, which replace() commits after copying the current file to a safety copy.
 * restoreDatabaseFile() runs both steps back to back.
 */
#include "filebackup.h"
#include "changelog/changelog.h"

#include "exportfilekind.h"
#include "restorecheck.h"
#include "sqlitecopy.h"

#include "core/atomicsavefile.h"
#include "database/database.h"
#include "database/dberror.h"
#include "database/upgrade/schemaupgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

Outcome backupDatabaseFile(const Database &db, const QString &targetPath)
{
    const QString failed = u"备份失败：%1\n%2"_s;
    // Renaming the copy over the open database would leave the program writing to a removed file.
    const QFileInfo target(targetPath);
    // canonicalFilePath resolves links and relative parts, so the same file reached by another
    // path is refused too; it is empty for a missing file, hence the exists() test.
    if (target.exists() && target.canonicalFilePath() == QFileInfo(db.settings().filePath).canonicalFilePath())
        return Outcome::refused(failed.arg(native(targetPath), u"不能备份到正在使用的数据库文件本身，请另选文件。"_s));
    AtomicSaveFile save(QFileInfo(targetPath).absoluteFilePath());
    if (!save.open())
        return Outcome::refused(failed.arg(native(targetPath), save.errorString()));
    // Only the temporary path is used from here on, filled by copySqliteDatabase, so the device
    // that open() created is closed.
    save.device().close();
    QString error;
    if (!copySqliteDatabase(db, save.temporaryPath(), &error))
        return Outcome::refused(failed.arg(native(targetPath), error));
    if (!save.commit())
        return Outcome::refused(failed.arg(native(targetPath), save.errorString()));
    return Outcome::success(u"备份完成!"_s);
}

FileRestore::FileRestore(const QString &databaseFile)
    : m_databaseFile(QFileInfo(databaseFile).absoluteFilePath())
{
}

FileRestore::~FileRestore() = default;

QString FileRestore::safetyCopyPath(const QString &databaseFile, const QDateTime &now)
{
    const QFileInfo info(databaseFile);
    return safetyCopyPathIn(info.path(), info.completeBaseName(), info.suffix(), now);
}

Outcome FileRestore::prepare(const QString &backupPath)
{
    // Any replacement from an earlier prepare() is dropped first, so after a refusal replace() has
    // nothing to commit.
    m_replacement.reset();
    if (!QFileInfo(backupPath).isFile())
        return Outcome::refused(u"找不到文件 %1。"_s.arg(native(backupPath)));
    auto replacement = std::make_unique<AtomicSaveFile>(m_databaseFile);
    if (!replacement->open())
        return Outcome::refused(u"恢复失败：%1"_s.arg(replacement->errorString()));
    replacement->device().close();
    const QString copyPath = replacement->temporaryPath();

    if (exportFileKind(backupPath) != ExportFileKind::Sqlite)
        return Outcome::refused(notABackupMessage(u"该文件不是本系统的数据库文件。"_s));
    // The empty temporary file made by open() is removed, because QFile::copy does not overwrite
    // an existing file.
    QFile::remove(copyPath);
    if (!QFile::copy(backupPath, copyPath))
        return Outcome::refused(u"恢复失败：无法读取 %1。"_s.arg(native(backupPath)));
    // A copy keeps the source's permissions, so a read-only backup would stay read-only; owner
    // read and write are added so the copy can be upgraded and logged.
    QFile::setPermissions(copyPath, QFile::permissions(copyPath) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    {
        // The scope closes the restored connection before the replacement is kept, so the file is
        // no longer open when replace() moves it.
        QString error;
        std::unique_ptr<Database> restored = Database::open(ConnectionSettings::sqlite(copyPath), &error);
        if (!restored)
            return Outcome::refused(notABackupMessage(u"无法打开该文件。"_s, error));
        if (const Outcome check = checkRestorableDatabase(*restored); !check)
            return check;
        try {
            // integrity_check returns the single text "ok" only for a sound file.
            if (restored->scalar(u"pragma integrity_check"_s).toString() != u"ok")
                return Outcome::refused(notABackupMessage(u"数据库文件已损坏。"_s));
            // Upgrade and log entry go to the copy, so the chosen backup file is only read.
            runSchemaUpgrade(*restored);
            ChangeLog::logRestore(*restored, backupPath);
        } catch (const DbError &e) {
            return Outcome::refused(u"恢复失败，备份的数据库无法升级：\n"_s + e.message());
        }
    }
    m_replacement = std::move(replacement);
    return Outcome::success();
}

Outcome FileRestore::replace(const QDateTime &now)
{
    if (!m_replacement)
        return Outcome::refused(u"恢复失败：没有检查过的备份。"_s);
    // The current data stay on disk until the new file is in place.
    const QString safety = safetyCopyPath(m_databaseFile, now);
    // Without a current file there is nothing to keep, and the result names no safety copy.
    const bool hadDatabase = QFileInfo::exists(m_databaseFile);
    if (hadDatabase && !QFile::copy(m_databaseFile, safety))
        return Outcome::refused(u"恢复失败：无法保留当前数据库的副本 %1。"_s.arg(native(safety)));
    const bool moved = m_replacement->commit();
    // The error text is taken before reset(), which destroys the object holding it.
    const QString error = m_replacement->errorString();
    m_replacement.reset();
    if (!moved) {
        // A failed move leaves the database unchanged, so the safety copy is removed.
        QFile::remove(safety);
        return Outcome::refused(u"恢复失败：%1\n当前数据库没有改变。"_s.arg(error));
    }
    // A journal left beside the old file would be applied to the new one.
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(m_databaseFile + QString::fromLatin1(suffix));
    // The replaced database stays beside the new one, so that a wrong backup can be undone by
    // restoring the safety copy.
    m_safetyCopy = hadDatabase ? safety : QString();
    return Outcome::success(hadDatabase ? restoredWithSafetyCopyMessage(safety) : u"恢复完成！软件将重启。"_s);
}

Outcome restoreDatabaseFile(const QString &backupPath, const QString &databaseFile, QString *safetyCopy)
{
    FileRestore restore(databaseFile);
    if (const Outcome prepared = restore.prepare(backupPath); !prepared)
        return prepared;
    // The default time is used, and no closing step is needed between the two calls, since nothing
    // holds the file open here.
    const Outcome replaced = restore.replace();
    // After a refusal this is empty, as m_safetyCopy is set only on success.
    if (safetyCopy)
        *safetyCopy = restore.safetyCopy();
    return replaced;
}

} // namespace quorvel
