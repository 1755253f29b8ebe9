/*
 * Saves through a temporary file that is then renamed over the target. open() makes a uniquely
 * named temporary file beside the target, and callers write through device() or by
 * temporaryPath(). commit() flushes and syncs the temporary file, gives it permissions, renames it
 * over the target and then syncs the folder. m_open is true while the object owns a temporary
 * file; it stays true after a failed commit, so the destructor removes the leftover.
 */
#include "atomicsavefile.h"

#include "filesync.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <filesystem>

namespace quorvel {

// The target is made absolute at once, so the temporary file's folder and the rename target stay
// fixed even if the working folder changes later.
AtomicSaveFile::AtomicSaveFile(const QString &target)
    : m_target(QFileInfo(target).absoluteFilePath())
{
}

AtomicSaveFile::~AtomicSaveFile()
{
    if (m_open) {
        m_file.close();
        QFile::remove(m_file.fileName());
    }
}

QString AtomicSaveFile::temporaryTemplate(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral(".qvXXXXXX.tmp"));
}

bool AtomicSaveFile::isTemporaryName(const QString &fileName)
{
    // Matches the six characters QTemporaryFile fills in, plus SQLite's side-file suffixes, so
    // such leftovers are recognised as temporaries too.
    static const QRegularExpression pattern(QStringLiteral("^\\.qv[A-Za-z0-9]{6}\\.tmp(-journal|-wal|-shm)?$"));
    return pattern.match(fileName).hasMatch();
}

bool AtomicSaveFile::open()
{
    QTemporaryFile temporary(temporaryTemplate(QFileInfo(m_target).absolutePath()));
    // Auto-removal is off because this QTemporaryFile is destroyed when open() returns. Only its
    // name is kept and reopened through m_file, and the destructor takes over the cleanup.
    temporary.setAutoRemove(false);
    if (!temporary.open()) {
        m_error = temporary.errorString();
        return false;
    }
    const QString name = temporary.fileName();
    temporary.close();
    m_file.setFileName(name);
    // Set before the reopen, so the destructor still deletes the created file if the reopen fails.
    m_open = true;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

bool AtomicSaveFile::commit()
{
    if (!m_open) {
        m_error = QStringLiteral("The file was not opened.");
        return false;
    }
    if (m_file.isOpen()) {
        const bool flushed = m_file.flush();
        m_file.close();
        // Both the flush result and the device's error state are checked, so a failed final write
        // stops the save before the rename.
        if (!flushed || m_file.error() != QFileDevice::NoError) {
            m_error = m_file.errorString();
            return false;
        }
    }
    const QString temporary = m_file.fileName();
    if (!syncFileToDisk(temporary)) {
        m_error = QStringLiteral("Cannot write %1 to the disk.").arg(QDir::toNativeSeparators(m_target));
        return false;
    }
    // The temporary file is private; the saved one gets the target's permissions, or the
    // usual ones of a new document.
    const QFileDevice::Permissions permissions =
        QFileInfo::exists(m_target) ? QFile::permissions(m_target)
                                    : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                          | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temporary, permissions);
    std::error_code code;
    // The rename replaces an existing target in one step. The UTF-16 paths keep non-ASCII names
    // intact.
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                            std::filesystem::path(m_target.toStdU16String()), code);
    if (code) {
        m_error = QString::fromLocal8Bit(code.message());
        return false;
    }
    m_open = false;
    // The folder sync result is ignored; the data is already in place by now.
    syncFolderToDisk(QFileInfo(m_target).absolutePath());
    return true;
}

} // namespace quorvel
