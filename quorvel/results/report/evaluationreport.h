#pragma once

#include "core/outcome.h"

#include <QString>

namespace quorvel {

class Database;
class Progress;

/// What writing a report did.
struct ReportResult
{
    Outcome outcome;
    int pages = 0;
};

/// "测评报告": an A4 PDF of an event for the inspection file. The event's basic information and
/// ballots, the vote and score summaries of every rater kind (all ballots, each category in use,
/// weighted), a chart of every evaluatee's overall scores, then one page per evaluatee with its
/// single-person table and chart. Single-person rows missing since the last statistics run are
/// built first. Written atomically: an existing file is replaced only by a complete report.
ReportResult writeEvaluationReport(Database &db, int eventId, const QString &path, Progress &progress);

/// The file name proposed for an event's report: its name and "测评报告.pdf", without saying
/// "测评" twice when the name already ends with it ("…民主测评" gives "…民主测评报告.pdf").
QString proposedReportName(const QString &eventName);

} // namespace quorvel
