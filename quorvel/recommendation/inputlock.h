#pragma once

namespace quorvel {

class Database;

/// Serialises the changes of one event's ballots between computers: on the server, a lock held
/// until the open transaction ends, so that a second save of the same ballot waits for the
/// first and then replaces its lines instead of adding to them. SQLite has one writer at a time
/// anyway. Call inside a transaction.
void lockEventInput(Database &db, int eventId);

} // namespace quorvel
