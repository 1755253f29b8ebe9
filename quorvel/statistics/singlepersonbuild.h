#pragma once

#include "core/outcome.h"

namespace quorvel {

class Database;
class Progress;

/// True when the evaluatee already has single-person rows (tb_CPS1); the result page builds
/// them only when it has none.
bool hasSinglePersonRows(const Database &db, int eventId, int dxid);

/// Builds the single-person table of evaluatee `dxid` of event `eventId` from its result rows
/// (tb_CPS): one tb_CPS1 row per indicator (ord = indicator number, t1 = its text) with the
/// grade counts and score of each rater category in use side by side (I{c}_A … I{c}_D, f{c};
/// c = 0 for all ballots) and the weighted score in f01. Rows already there are updated in
/// place, missing ones added, all in one transaction. Refuses an unknown event or evaluatee.
Outcome buildSinglePerson(Database &db, int eventId, int dxid, Progress &progress);

} // namespace quorvel
