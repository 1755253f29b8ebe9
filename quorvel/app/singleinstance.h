#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace quorvel {

/// Keeps a second copy of the same edition from starting on this computer: a lock file named
/// after the edition in the lock folder (QUORVEL_LOCK_DIR, else the system's temporary folder).
class SingleInstance
{
public:
    explicit SingleInstance(bool netEdition);

    /// True when this is the only running copy of the edition.
    bool acquire();
    /// Lets a restarted copy start before this one has ended.
    void release();

    static QString lockFilePath(bool netEdition);

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace quorvel
