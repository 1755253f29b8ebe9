/*
 * Deletes a folder tree depth-first: removeContents() empties one folder, recursing into each real
 * sub-folder and removing it once it is empty. emptyAndRemoveFolder() checks the path first, then
 * empties the folder and removes it through its parent.
 */
#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel {

namespace {

bool removeContents(const QString &folder)
{
    QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // A symbolic link to a folder goes to the file branch, so the link is removed and its
        // target is neither entered nor changed.
        if (entry.isDir() && !entry.isSymLink()) {
            QFile::setPermissions(entry.absoluteFilePath(), QFile::permissions(entry.absoluteFilePath())
                                                                | QFile::WriteOwner | QFile::ExeOwner
                                                                | QFile::ReadOwner);
            if (!removeContents(entry.absoluteFilePath()) || !dir.rmdir(entry.fileName()))
                return false;
        } else {
            QFile file(entry.absoluteFilePath());
            if (!entry.isSymLink())
                file.setPermissions(file.permissions() | QFile::WriteOwner);
            if (!file.remove())
                return false;
        }
    }
    return true;
}

} // namespace

bool emptyAndRemoveFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return true;
    if (!info.isDir())
        return false;
    if (!removeContents(folder))
        return false;
    return QDir(info.absolutePath()).rmdir(info.fileName());
}

} // namespace quorvel
