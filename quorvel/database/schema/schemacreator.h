#pragma once

#include <QDateTime>
#include <QString>

namespace quorvel {

class Database;

/// Creates every table and index of the current schema in an empty database, with the version
/// row ("考核系统", "Version", "2.29"), in one transaction. Throws DbError when a statement fails
/// (nothing is left behind then).
void createSchema(Database &db);

/// Writes the empty template database (the single-user edition's "DB/KhEmpty.db") at `path`:
/// built in a temporary file beside it and moved into place when complete, so a failed run
/// leaves any earlier file as it was. Returns false with *error set on failure.
bool createEmptyTemplateFile(const QString &path, QString *error);

/// Copies a file over another through a temporary file in the target's folder, so the target
/// is either the old file or a complete copy. Returns false with *error set on failure.
bool replaceFileWithCopy(const QString &source, const QString &target, QString *error);

/// Makes `databaseFile` a copy of the empty template `templateFile`, writing the template first
/// when it is missing. The copy replaces any file that is there, whole or not at all. Returns
/// false with *error set on failure.
bool copyEmptyTemplateTo(const QString &templateFile, const QString &databaseFile, QString *error);

/// True when there is no database at `path`: no file, or an empty one (left by a copy that was
/// cut short, or by a user who emptied the file).
bool isMissingDatabaseFile(const QString &path);

/// Removes what an interrupted creation of `file` left in its folder: the temporary copies
/// (".qvXXXXXX.tmp", or "<name>.XXXXXX.tmp" of the first release) and their SQLite journals, when last written before `olderThan` (a run
/// busy with them now is left alone). Returns the number of files removed.
int removeStaleTemporaries(const QString &file, const QDateTime &olderThan);

/// Makes sure a single-user database is there: first clears stale temporaries of the template
/// and the database, then copies the template over a missing or empty database file. Sets
/// *created when it did. Returns false with *error set on failure.
bool ensureDatabaseFile(const QString &templateFile, const QString &databaseFile, bool *created, QString *error);

} // namespace quorvel
