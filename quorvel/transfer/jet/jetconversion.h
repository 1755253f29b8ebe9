#pragma once

#include <QString>

namespace quorvel {

/// Writes every user table of the Jet file `jetPath` into a new SQLite file at `sqlitePath`
/// (replaced when present), table by table, with the same table and column names and the
/// values as the Jet reader gives them. False with *error; then no file is left at sqlitePath.
bool convertJetToSqlite(const QString &jetPath, const QString &sqlitePath, QString *error);

} // namespace quorvel
