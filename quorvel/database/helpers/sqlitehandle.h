#pragma once

struct sqlite3;

namespace quorvel {

class Database;

/// The native handle under an SQLite database's Qt connection, for the few paths that step
/// statements themselves (bulk loads, large scans, in-process counting); null for the server or
/// when the driver does not give it.
sqlite3 *sqliteConnection(const Database &db);

} // namespace quorvel
