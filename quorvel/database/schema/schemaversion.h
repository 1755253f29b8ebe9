#pragma once

#include <QString>

namespace quorvel {

class Database;

/// The schema version kept in tb_conf under ("考核系统", "Version").
namespace schemaversion {
QString group(); // "考核系统"
QString item();  // "Version"
/// The current version as stored: "2.27".
QString currentText();
double current();
} // namespace schemaversion

/// The stored version read as a number: 0 when the row is missing or its text is no number.
double readSchemaVersion(const Database &db);

/// Sets the version row to `versionText`: every row of the setting when there are several,
/// a new row when there is none.
void writeSchemaVersion(const Database &db, const QString &versionText);

} // namespace quorvel
