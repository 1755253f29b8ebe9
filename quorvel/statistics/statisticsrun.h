#pragma once

#include "core/outcome.h"

#include <QString>

namespace quorvel {

class Database;
class Progress;

/// Mark positions one sheet's counting tables hold. Marks past this position are not counted;
/// the run says so in its summary.
inline constexpr int kMaxMarkPositions = 512;

/// What a statistics run did, for the message and the command line's summary line.
struct StatisticsSummary
{
    int sheets = 0;
    int ballots = 0;
    int evaluatees = 0;
    int rowsWritten = 0;
    /// Ballots whose mark string ran past kMaxMarkPositions and was cut there.
    int cutBallots = 0;
    /// Evaluatees or indicators that lie past the counting tables or the result columns and
    /// therefore got no counts; explained in `note`.
    int positionsLeftOut = 0;
    /// Empty when everything was counted; otherwise says what was cut or left out.
    QString note;
};

struct StatisticsRunResult
{
    Outcome outcome;
    StatisticsSummary summary;
};

/// "得票/得分统计": counts the ballots of event `eventId` per evaluatee, indicator and grade and
/// writes the vote counts and scores of its result rows (tb_CPS): all ballots, each rater
/// category in use, the weighted row and the overall scores; rows of categories not in use are
/// left alone. Then drops the event's single-person rows so that they are built again.
///
/// Reads every sheet's ballots once and runs as one transaction on a consistent snapshot of
/// the ballots (repeatable read on the server), so a failure leaves the previous results and
/// ballots typed meanwhile on other computers do not half-count. Refuses an event that does not
/// exist ("请先选择设置测评基本信息！"). Database errors throw DbError.
StatisticsRunResult runStatistics(Database &db, int eventId, Progress &progress);

} // namespace quorvel
