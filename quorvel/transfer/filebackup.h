#pragma once

#include "core/atomicsavefile.h"
#include "core/outcome.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace quorvel {

class Database;

/// "数据备份" of the single-user edition: a consistent copy of the open database (taken through
/// SQLite's online backup, so a write under way elsewhere is either wholly in it or not at all),
/// written beside `targetPath` under a temporary name and renamed. "备份完成!" on success.
Outcome backupDatabaseFile(const Database &db, const QString &targetPath);

/// "数据恢复" of the single-user edition in two steps, so that a wrong file is refused while the
/// program still works on its database. prepare() copies the chosen file to a temporary file
/// beside the database and checks (checkRestorableDatabase) and upgrades it there; the chosen
/// file is only read. replace(), once the caller has closed the database, keeps the current
/// database as a dated safety copy in its folder ("cvkh-before-restore-YYYYMMDD-HHMMSS.db"),
/// moves the checked copy into its place and keeps the safety copy, naming it in the completion
/// message. A refusal at either step leaves the database file as it was.
class FileRestore
{
public:
    explicit FileRestore(const QString &databaseFile);
    ~FileRestore();

    Outcome prepare(const QString &backupPath);
    /// "恢复完成！软件将重启。" with the safety copy's name on success.
    Outcome replace(const QDateTime &now = QDateTime::currentDateTime());

    /// The safety copy the last successful replace() kept (empty when there was no database).
    QString safetyCopy() const { return m_safetyCopy; }

    /// The name of the safety copy of `databaseFile` made at `now` (with "-2", "-3" … when a copy
    /// of that second exists already).
    static QString safetyCopyPath(const QString &databaseFile, const QDateTime &now);

private:
    QString m_databaseFile;
    QString m_safetyCopy;
    std::unique_ptr<AtomicSaveFile> m_replacement;
};

/// Both steps at once, for a database that nothing holds open (the command line); the safety
/// copy's name goes to *safetyCopy when given.
Outcome restoreDatabaseFile(const QString &backupPath, const QString &databaseFile, QString *safetyCopy = nullptr);

} // namespace quorvel
