/*
 * Holds one lock file per edition, so a second copy of the same edition cannot take it and refuses
 * to start; release gives it up early so a restarted copy can take it.
 */
#include "singleinstance.h"

#include <QDir>

namespace quorvel {

SingleInstance::SingleInstance(bool netEdition)
    : m_lock(std::make_unique<QLockFile>(lockFilePath(netEdition)))
{
    m_lock->setStaleLockTime(0); // a lock of a process that is gone is always stale
}

QString SingleInstance::lockFilePath(bool netEdition)
{
    QString folder = qEnvironmentVariable("QUORVEL_LOCK_DIR");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(netEdition ? QStringLiteral("Corvane Quorvel Net.lock")
                                            : QStringLiteral("Corvane Quorvel.lock"));
}

bool SingleInstance::acquire()
{
    // A zero timeout makes tryLock answer at once instead of waiting for the other copy to end.
    return m_lock->tryLock(0);
}

void SingleInstance::release()
{
    m_lock->unlock();
}

} // namespace quorvel
