#pragma once

#include <QString>

#include <vector>

namespace quorvel {

class Database;
class Progress;

/// One row of the tally: the votes `dps` for person `name` on post `zwid`, over all ballots
/// (`tbrlb` 0) or those of rater category `tbrlb`.
struct TallyRow
{
    QString name;
    int zwid = 0;
    int tbrlb = 0;
    int dps = 0;
};

/// Counts the votes as "生成统计" does, in memory, without writing.
std::vector<TallyRow> countTally(const Database &db, int eventId);

/// "生成统计": rebuilds the event's `tb_tjdptj` rows: for every post, the votes per person over
/// all ballots (`tbrlb` 0) and over the ballots of each rater category 1..n. Counts in one pass
/// over the votes and writes in one transaction: a failure leaves the previous tally as it
/// was (the DbError reaches the caller). Returns the number of rows written.
int runTally(Database &db, int eventId, Progress &progress);

} // namespace quorvel
