#pragma once

#include "core/outcome.h"

#include <QString>

namespace quorvel {

class Database;

/// The maintenance command window's text as it opens.
QString maintenanceCommandIntro();

/// Splits the entered text: when its first line is exactly the maintenance access word, gives
/// the remaining lines as one statement in *statement; otherwise refuses with "命令错误.".
Outcome parseMaintenanceCommand(const QString &text, QString *statement);

/// "执行" of the maintenance command window: checks the access word and runs the rest of the
/// text as one statement on the database. Running what the technician typed is this command's
/// purpose. A failing statement throws DbError for the window to show.
Outcome runMaintenanceCommand(Database &db, const QString &text);

} // namespace quorvel
