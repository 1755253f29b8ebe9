#pragma once

#include <QString>

namespace quorvel {

/// The program and schema version.
inline constexpr double kProgramVersion = 2.29;
inline constexpr char kSchemaVersionText[] = "2.29";
/// Build stamp shown beside the version in the About box.
inline constexpr char kBuildStamp[] = "101115";

/// The version as the status bar shows it: the shortest decimal text, with a "0" appended when
/// that text has exactly three characters (2.3 shows as 2.30).
QString versionText(double version = kProgramVersion);

} // namespace quorvel
