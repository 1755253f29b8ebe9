#pragma once

#include "inspection/eventcondition.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvel {

class Database;

/// One recommendation event as the page's list shows it.
struct TjListRow
{
    int id = 0;
    QDate khDate;
    QString cpmc;
    QString cplb;
    QString khzz;
};

/// The year nodes under "历史推荐": each year of an event dated after 2000-1-1, once, in date order.
QStringList tjYearNodes(const Database &db);
/// "近30次推荐": the latest `count` recommendation events, newest first.
std::vector<TjListRow> recentTjEvents(const Database &db, int count = 30);
/// The recommendation events of a condition (a year node, the search dialog), by date; all of
/// them for an empty condition.
std::vector<TjListRow> tjEvents(const Database &db, const EventCondition &condition);
/// The condition of a year node.
EventCondition tjYearCondition(const QString &year);

} // namespace quorvel
