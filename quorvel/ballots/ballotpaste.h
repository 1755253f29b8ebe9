#pragma once

#include "ballotstore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel {

/// "粘贴录入": card-reader lines pasted as text, read at listed character positions.
namespace BallotPaste {

/// The configuration row that remembers the positions (group, item).
inline QString confGroup()
{
    return QStringLiteral("机读卡导入");
}
inline QString confItem()
{
    return QStringLiteral("读取位");
}

/// The 1-based positions of a rule such as "1,2,5" (separated by "," or "，"); pieces that are
/// not positive numbers are left out.
QList<int> positions(const QString &rule);

/// The marks of one line: the characters at the positions in list order (positions beyond the
/// line's end give nothing), upper-cased, "1" … "6" turned into "A" … "F"; trimmed.
QString marksOf(const QString &line, const QList<int> &positions);

/// Where the category of a pasted ballot comes from: one category for all lines, or the
/// character at a 1-based position of each line ("1" … "4" or "A" … "D"; anything else none).
struct CategoryChoice
{
    bool fromLine = false;
    int category = 1; // the fixed category
    int position = 1; // the line's position holding it
};

/// The ballots of the pasted lines, in order; lines giving no marks are dropped.
std::vector<NewBallot> ballots(const QStringList &lines, const QList<int> &positions, const CategoryChoice &choice);

} // namespace BallotPaste

} // namespace quorvel
