#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quorvel {

class Database;

/// One indicator of the event's form as the statistics use it.
struct StatisticsIndicator
{
    QString text;             // cpi
    double qz = 0;            // weight in the overall score
    std::array<int, 4> ifz{}; // scores of grades A … D
    /// Grades the ballot offers for it (`itemnum`, or all four on the satisfaction sheet): a
    /// letter beyond them is no mark.
    int grades = 4;
};

/// What the statistics read of an event and its form.
struct StatisticsEvent
{
    int id = 0;
    int cpbId = 0;
    int tbrlbs = 0;
    int OutP = 0;
    std::array<double, 4> qz{}; // weights of rater categories 1 … 4
    int optNum1 = 0;            // grades the form offers for its indicators
    int optNum2 = 0;            // grades it offers for the overall judgement
    /// In the form's order (tb_cpbi.ord), at most as many as the result rows have columns for.
    std::vector<StatisticsIndicator> indicators;
    /// Indicators of the form beyond the result rows' columns (not counted).
    int indicatorsLeftOut = 0;
};

/// The event of that id with its form's indicators, or nothing when there is no such event.
std::optional<StatisticsEvent> loadStatisticsEvent(const Database &db, int eventId);

} // namespace quorvel
