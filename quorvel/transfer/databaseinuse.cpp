/*
 * Marks a SQLite database file as open through a lock file named after it with ".inuse", held by
 * the member QLockFile for the object's lifetime. For other engines it only counts the other
 * sessions in pg_stat_activity. The static probes check without keeping anything.
 */
#include "databaseinuse.h"

#include "database/database.h"

namespace quorvel {

DatabaseInUse::DatabaseInUse(const Database &db)
{
    if (db.engine() != DbEngine::Sqlite)
        return;
    m_lock = std::make_unique<QLockFile>(lockPath(db.settings().filePath));
    m_lock->setStaleLockTime(0);
    // tryLock(0) does not wait, so when another program holds the lock this object simply holds
    // nothing.
    m_lock->tryLock(0);
}

DatabaseInUse::~DatabaseInUse() = default;

QString DatabaseInUse::lockPath(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".inuse");
}

bool DatabaseInUse::fileInUseElsewhere(const QString &databaseFile)
{
    QLockFile probe(lockPath(databaseFile));
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    // Only LockFailedError counts as another holder; any other failure, such as no permission on
    // the folder, gives false.
    return probe.error() == QLockFile::LockFailedError;
}

int DatabaseInUse::otherServerSessions(const Database &db)
{
    return db
        .scalar(QStringLiteral(
            "select count(*) from pg_stat_activity where datname=current_database() and pid<>pg_backend_pid()"))
        .toInt();
}

} // namespace quorvel
