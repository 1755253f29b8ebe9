#pragma once

#include <QString>

namespace quorvel {

class Database;

/// Runs one statement whose failure the caller handles itself. Inside a transaction the
/// statement runs under a savepoint, so that a failure leaves the transaction usable
/// (PostgreSQL would otherwise refuse every later statement of it). Returns false with the
/// engine's message in *error when the statement failed.
bool executeGuarded(Database &db, const QString &sql, QString *error = nullptr);

} // namespace quorvel
