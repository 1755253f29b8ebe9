#pragma once

#include "core/outcome.h"

#include <QDateTime>

namespace quorvel {

class Database;

/// Decides whether an opened database may replace the program's own: it must hold this
/// program's tables, be of this or an earlier schema version (earlier ones are upgraded after
/// the restore), and not be an inspection export file (those belong to the import). Refused
/// with the message the user sees.
Outcome checkRestorableDatabase(const Database &db);

/// The message for a chosen file that cannot be restored: the program's sentence, the reason in
/// the program's words, and the database engine's own text (English) only as a marked detail.
QString notABackupMessage(const QString &reason, const QString &engineDetail = {});

/// Where a restore keeps the database it replaces: "<base>-before-restore-YYYYMMDD-HHMMSS.<suffix>"
/// in `folder`, with "-2", "-3" … when a copy of that second exists already.
QString safetyCopyPathIn(const QString &folder, const QString &base, const QString &suffix, const QDateTime &now);

/// "恢复完成！软件将重启。" naming the kept copy of the replaced database and how to go back to it.
QString restoredWithSafetyCopyMessage(const QString &safetyCopy);

} // namespace quorvel
