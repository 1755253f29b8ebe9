#pragma once

#include <QString>

namespace quorvel {

/// Whether a database error means the connection to the server was lost (as opposed to a
/// statement that failed on a live connection).
bool isConnectionLoss(const QString &errorMessage);

} // namespace quorvel
