#pragma once

#include <QString>

namespace quorvel {

/// Deletes every file (read-only ones too) and sub-folder of a folder, then the folder itself.
/// Stops at the first entry that cannot be deleted and returns false; a missing folder is
/// no error.
bool emptyAndRemoveFolder(const QString &folder);

} // namespace quorvel
