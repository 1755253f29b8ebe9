/*
 * Counts ballots into one flat table per sheet: each ballot adds one at its grade and position in
 * the all-ballots table, and also in its category's table for categories 1 … 4.
 */
#include "ballotcounts.h"

#include <algorithm>

namespace quorvel {

BallotCounts::BallotCounts()
    : m_counts(size_t(5) * 5 * kMaxMarkPositions, 0)
{
}

void BallotCounts::clear()
{
    std::fill(m_counts.begin(), m_counts.end(), 0);
    m_ballots = 0;
}

bool BallotCounts::add(int category, QStringView marks)
{
    ++m_ballots;
    qsizetype length = marks.size();
    // Trailing stars are dropped before the limit check, so stars alone past position
    // kMaxMarkPositions never mark a ballot as cut.
    while (length > 0 && marks[length - 1] == u'*')
        --length;
    const bool cut = length > kMaxMarkPositions;
    length = std::min<qsizetype>(length, kMaxMarkPositions);
    const bool inCategory = category >= 1 && category <= 4;
    for (qsizetype p = 0; p < length; ++p) {
        const int g = gradeOf(marks[p]);
        // p is 0-based here, matching the position - 1 that index() applies to the 1-based
        // position readers pass.
        ++m_counts[(0 * 5 + g) * kMaxMarkPositions + p];
        if (inCategory)
            ++m_counts[(category * 5 + g) * kMaxMarkPositions + p];
    }
    return !cut;
}

} // namespace quorvel
