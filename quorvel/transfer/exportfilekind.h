#pragma once

#include <QString>

namespace quorvel {

/// The two kinds of export file, told apart by their first bytes (both may be named ".db" or
/// ".khbak"): the SQLite files this program writes and the Jet files of older installations.
enum class ExportFileKind { Unknown, Sqlite, Jet };

ExportFileKind exportFileKind(const QString &path);

} // namespace quorvel
