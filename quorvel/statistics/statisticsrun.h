#pragma once

#include "core/outcome.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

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

/// One result row as the run computes it. Index i of `counts` and `f` is indicator i; f[0] is the
/// overall score. Rows of categories not in use get only their overall score from the run.
struct RecountedRow
{
    qint64 id = 0; // the tb_CPS row
    int tbr = 0;
    bool countsWritten = false;
    std::vector<std::array<int, 5>> counts;
    std::vector<double> f;
    int activeP = 0;
};

struct StatisticsRecount
{
    StatisticsSummary summary;
    int indicators = 0;
    std::vector<RecountedRow> rows;
};

/// Counts the event's ballots exactly as the run does, in memory, and writes nothing; for
/// checking stored results. Nothing when there is no such event.
std::optional<StatisticsRecount> recountStatistics(Database &db, int eventId);

} // namespace quorvel
