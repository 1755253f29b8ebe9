#pragma once

#include <QString>

namespace quorvel {

/// Writes every user table of the Jet file `jetPath` into a new SQLite file at `sqlitePath`
/// (replaced when present), table by table, with the same table and column names and the
/// values as the Jet reader gives them. False with *error; then no file is left at sqlitePath.
/// A damaged file cannot hold the caller: on Unix the conversion runs in a child process with a
/// memory limit and the deadline below, and is refused when it crashes, runs out or overruns.
bool convertJetToSqlite(const QString &jetPath, const QString &sqlitePath, QString *error);

/// The time a conversion of a file of that size may take (5 s and 2 s per MiB).
int jetConversionTimeLimitMs(qint64 fileSize);

} // namespace quorvel
