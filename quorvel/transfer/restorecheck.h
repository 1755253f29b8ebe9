#pragma once

#include "core/outcome.h"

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

} // namespace quorvel
