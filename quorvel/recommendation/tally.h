#pragma once

namespace quorvel {

class Database;
class Progress;

/// "生成统计": rebuilds the event's `tb_tjdptj` rows: for every post, the votes per person over
/// all ballots (`tbrlb` 0) and over the ballots of each rater category 1..n. Counts in one pass
/// over the votes and writes in one transaction: a failure leaves the previous tally as it
/// was (the DbError reaches the caller). Returns the number of rows written.
int runTally(Database &db, int eventId, Progress &progress);

} // namespace quorvel
