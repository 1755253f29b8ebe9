#pragma once

#include <QString>

namespace quorvel {

class Database;

/// The schema version kept in tb_conf under ("考核系统", "Version").
namespace schemaversion {
QString group(); // "考核系统"
QString item();  // "Version"
/// The current version as stored: "2.29".
QString currentText();
double current();

/// Revisions of what this program adds beside the versioned schema, each in its own row of the
/// same group: an older program keeps working on the database, and a later release raises a
/// revision to add more (more indexes, more rows of the code lists).
QString indexRevisionItem();    // "IndexRevision"
QString codeListRevisionItem(); // "CodeListRevision"
inline constexpr int kIndexRevision = 1;
} // namespace schemaversion

/// The whole number kept in the row ("考核系统", item); 0 when it is missing or not a number.
int readSchemaRevision(const Database &db, const QString &item);
void writeSchemaRevision(const Database &db, const QString &item, int revision);

/// The stored version read as a number: 0 when the row is missing or its text is no number.
double readSchemaVersion(const Database &db);

/// Sets the version row to `versionText`: every row of the setting when there are several,
/// a new row when there is none.
void writeSchemaVersion(const Database &db, const QString &versionText);

} // namespace quorvel
