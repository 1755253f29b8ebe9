#pragma once

#include "statisticsrun.h"

#include <QStringView>

#include <vector>

namespace quorvel {

/// The counting tables of one sheet: for the all-ballots table (0) and each rater category
/// (1 … 4), how many ballots gave grade g (0 = no mark, 1 … 4 = A … D) at mark position p
/// (1 … kMaxMarkPositions).
class BallotCounts
{
public:
    BallotCounts();

    void clear();
    /// Adds one ballot. Trailing "*" carry nothing; marks past the last position are not
    /// counted. Returns false when the marks were cut there.
    bool add(int category, QStringView marks);

    int count(int table, int grade, int position) const { return m_counts[index(table, grade, position)]; }
    int ballots() const { return m_ballots; }

private:
    static int index(int table, int grade, int position)
    {
        return (table * 5 + grade) * kMaxMarkPositions + position - 1;
    }

    std::vector<int> m_counts;
    int m_ballots = 0;
};

/// The grade of a mark character: 1 … 4 for "A" … "D", 0 for anything else (no mark, and the
/// grades "E" … "H" of extended forms).
inline int gradeOf(QChar mark)
{
    const char16_t c = mark.unicode();
    return (c >= u'A' && c <= u'D') ? int(c - u'A') + 1 : 0;
}

} // namespace quorvel
