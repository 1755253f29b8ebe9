#pragma once

#include <QString>

#include <functional>

namespace quorvel {

/// Whether a database error means the connection to the server was lost (as opposed to a
/// statement that failed on a live connection).
bool isConnectionLoss(const QString &errorMessage);

/// The reconnect loop after a lost connection: asks whether to reconnect and tries, until a
/// try succeeds (true) or the user declines (false: the program is to end).
bool reconnectUntilDeclined(const std::function<bool()> &askToReconnect, const std::function<bool()> &reopen);

} // namespace quorvel
