#pragma once

#include "core/outcome.h"

#include <QString>

namespace quorvel {

class Database;

/// The refusal for a sheet that holds more evaluatees than its ballot has places: the ballot
/// would show only the first of them, and every later one could never receive a vote.
QString sheetOverflowMessage(const QString &sheetName, int evaluatees, int places);

/// Whether every stored sheet of the event fits the ballot of the event's form; refused with
/// sheetOverflowMessage() for the first that does not. An event without a form or sheets fits.
Outcome checkSheetsFitBallot(const Database &db, int eventId);

} // namespace quorvel
