#pragma once

#include <QString>

namespace quorvel {
class Database;
}

namespace quorvel::test {

/// Builds, in an empty database, the schema as it stood at `version`: the current schema
/// without the tables and columns that the upgrade steps above that version create on this
/// engine. The version row holds `versionText`, or is absent when `versionText` is null.
void createLegacySchema(Database &db, const QString &versionText);

} // namespace quorvel::test
