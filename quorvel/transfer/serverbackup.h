#pragma once

#include "core/outcome.h"

#include "database/connectionsettings.h"

#include <QString>

namespace quorvel {

/// "数据备份" of the network edition: the server's dump tool writes the database that `settings`
/// name, in its custom format, to a temporary file beside `targetPath` on this computer, renamed
/// when complete. Refused with the failure message and the tool's message beneath.
Outcome backupServerDatabase(const ConnectionSettings &settings, const QString &targetPath);

/// "数据恢复" of the network edition. The backup is restored into a new database on the server,
/// checked (checkRestorableDatabase) and upgraded there; then every other session on the
/// database is ended and the new database takes its name. The old one is dumped as a dated
/// safety copy "cvkh-before-restore-YYYYMMDD-HHMMSS.khbak" into `safetyFolder` (the backup's own
/// folder when empty), named in the completion message, and dropped (kept on the server under
/// its temporary name when the dump fails); its name goes to *safetyCopy when given. A refusal or failure before the swap leaves the
/// database as it was. The caller closes its own connection to the database first.
Outcome restoreServerDatabase(const ConnectionSettings &settings, const QString &backupPath,
                              const QString &safetyFolder = {}, QString *safetyCopy = nullptr);

/// Whether `backupPath` is a backup that the server's restore tool can read (its archive list);
/// refused with the message and the tool's words otherwise. Reads the file only.
Outcome checkServerBackupFile(const ConnectionSettings &settings, const QString &backupPath);

/// The server's client tool of that name ("pg_dump", "pg_restore"): from the PATH, else from
/// the installed server's folder; empty when there is none.
QString serverToolPath(const QString &tool);

} // namespace quorvel
