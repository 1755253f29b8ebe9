#pragma once

#include <QString>

namespace quorvel {

class Database;

/// Writes a consistent copy of an open SQLite database into the file `targetPath` (which must
/// exist, empty or not: it is overwritten) through SQLite's online backup interface. Writers on
/// other connections are waited for; the copy holds only committed data. False with *error.
bool copySqliteDatabase(const Database &source, const QString &targetPath, QString *error);

} // namespace quorvel
