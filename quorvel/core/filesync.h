#pragma once

#include <QString>

namespace quorvel {

/// Writes a file's data to the disk (fsync), so that a rename that follows cannot leave an
/// empty or partial file behind after a power cut. False when the file cannot be opened or
/// synced.
bool syncFileToDisk(const QString &path);

/// Writes a folder's entries to the disk, making a rename inside it durable. Does nothing
/// (and succeeds) where folders cannot be synced.
bool syncFolderToDisk(const QString &folder);

} // namespace quorvel
