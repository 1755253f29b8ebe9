#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvel {

class Database;

/// A ballot sheet of an event, a row of `tb_cpby`: the evaluatees one paper ballot carries.
struct BallotSheet
{
    int cpbyid = 0;
    int cpid = 0;
    int mNum = 0;
    int RevP = 0;
    QString name;
    QStringList names; // the evaluatees, from `xms`
};

/// The event's sheets in key order.
std::vector<BallotSheet> loadSheets(const Database &db, int cpid);
/// The sheet of that key, or nothing.
std::optional<BallotSheet> loadSheet(const Database &db, int cpbyid);
/// The names a sheet's `xms` holds, each ended by a line break (a final line break ends the
/// last name and adds none), blank names kept in their place; with `places` > 0 exactly that
/// many, missing ones blank. Lists stored trimmed by earlier versions read the same way.
QStringList sheetNames(const QString &xms, int places = 0);
/// Mark positions of a sheet of that form carrying those names, as its on-screen ballot counts
/// them; 0 when the form is missing, has no known layout or is too large to lay out (then
/// *refusal, when given, says why).
int sheetPositionCount(const Database &db, int formId, const QStringList &names, QString *refusal = nullptr);
/// The name "导出" proposes: the sheet's first evaluatee + "等" + mNum + "人", or the event's
/// name when there is no sheet; ".txt" added.
QString proposedExportName(const Database &db, int cpid, const std::optional<BallotSheet> &sheet);

} // namespace quorvel
