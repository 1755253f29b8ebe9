#pragma once

#include <QString>

namespace quorvel {

class Database;

/// Whether stored results still follow from the data they were computed from, judged by the
/// change log: results are stale when an entry that changes what they are made of is newer than
/// the entry of their last computation. An event whose results were computed before the log
/// began has no such entry and counts as up to date until its next change.
namespace StaleResults {

/// The warning the result pages, the report and the command line show.
QString warning(); // "统计后选票或测评对象已有改动，请重新统计。"

/// An evaluation event's result rows (ballots, evaluatee list, form or weights changed after
/// its last statistics run).
bool evaluation(const Database &db, int cpid);

/// A recommendation's tally (votes or posts changed after its last tally).
bool recommendation(const Database &db, int cpid);

} // namespace StaleResults

} // namespace quorvel
