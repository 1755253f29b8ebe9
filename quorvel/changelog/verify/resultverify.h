#pragma once

#include "changelog/chaincheck.h"
#include "core/outcome.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel {

class Database;

/// A stored value that differs from the recount: the evaluatee (recommendation: the person),
/// the result row's rater kind (tbr; recommendation: tbrlb), the column (recommendation: the
/// post) and both values as text.
struct VerifyDifference
{
    int dxid = 0;
    QString name;
    int tbr = 0;
    QString column;
    QString stored;
    QString recounted;
};

/// What checking one event found.
struct VerifyReport
{
    int eventId = 0;
    bool recommendation = false;
    int ballots = 0; // ballots counted (recommendation: ballots with votes)
    int rows = 0;    // result rows compared (recommendation: stored tally rows)
    bool stale = false;
    ChainCheck chain;
    std::vector<VerifyDifference> differences;

    bool passed() const { return differences.empty() && chain.intact(); }
};

struct VerifyResult
{
    Outcome outcome; // refused when the event could not be checked ("no such event")
    VerifyReport report;
};

/// "核对结果" / `verify`: recounts the event's ballots in memory with the statistics run's own
/// counting and the event's current form and weights (for a recommendation event, the tally's
/// counting) and compares every count and score of the stored rows; checks the whole change
/// log's chain. Writes nothing. Database errors throw DbError.
VerifyResult verifyEvent(Database &db, int eventId);

/// The outcome as text lines: "verified: …" when it passed, else one line per difference and
/// per broken link, then a summary.
QStringList verifyReportLines(const VerifyReport &report);

/// The outcome as one JSON object (event, ballots, rows, stale, logIntact, head, differences,
/// brokenLinks).
QJsonObject verifyReportJson(const VerifyReport &report);

} // namespace quorvel
