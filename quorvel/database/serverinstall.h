#pragma once

#include "serverlogin.h"

#include "core/outcome.h"

namespace quorvel {

/// Installs the program's database "cvkh" on a server: replaces any database of that name with
/// a new one at the current schema. Refused with the connection message when the server cannot
/// be reached with the login, or with the error text when a step fails (nothing half-made is
/// left behind: a failed creation drops the new database again).
Outcome installServerDatabase(const ServerLogin &login);

/// Creates the server database that `settings` names when the server has none of that name,
/// through the server's maintenance database "postgres" with the same login. Sets *created
/// when it did. Returns false with *error set when the server cannot be reached or refuses.
bool createServerDatabaseIfMissing(const ConnectionSettings &settings, bool *created, QString *error);

} // namespace quorvel
