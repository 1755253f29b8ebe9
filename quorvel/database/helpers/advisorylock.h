#pragma once

namespace quorvel {

class Database;

/// On the server, takes the advisory lock (lockClass, key) until the open transaction ends, so
/// that computers doing the same kind of work on the same key take turns; the class keeps one
/// kind of work's keys apart from another's. Does nothing on SQLite, which serialises writers
/// by itself. Call inside a transaction.
void lockUntilCommit(Database &db, int lockClass, int key);

} // namespace quorvel
