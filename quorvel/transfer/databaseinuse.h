#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace quorvel {

class Database;

/// Tells other programs that a database is open in this one, so that a restore from the command
/// line does not pull it away under a running window. For a database file: a lock file beside it
/// (a lock left by a program that has ended does not count). For a server database: the other
/// sessions on it.
class DatabaseInUse
{
public:
    /// Holds the mark for the database file while this object lives (nothing for a server).
    explicit DatabaseInUse(const Database &db);
    ~DatabaseInUse();

    /// True when a program other than the caller has the database file open.
    static bool fileInUseElsewhere(const QString &databaseFile);
    /// Number of sessions on the server database other than the caller's own connection.
    static int otherServerSessions(const Database &db);

    static QString lockPath(const QString &databaseFile);

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace quorvel
