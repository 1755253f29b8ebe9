#pragma once

#include "inspection/eventcondition.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel {

class Database;

/// One event as the event lists show it.
struct EventListRow
{
    int id = 0;
    QDate khDate;
    QString cplb;
    QString cpmc;
    QString dw;
    QString khzz;
};

/// The year node of events without a date (or dated 1900 or earlier).
QString noDateNodeText(); // "<无时间>"

/// The kind nodes under every year node. They carry the stored kind texts, so that each node
/// lists the events of its kind.
QStringList kindNodeTexts();

/// The texts of the year nodes under "历史考核": each year of an evaluation event once, in the
/// order of the events' dates, "<无时间>" for undated ones.
QStringList eventYearNodes(const Database &db);

/// The condition of a year node (and of one of its kind nodes when `kind` is not empty).
EventCondition yearCondition(const QString &yearNode, const QString &kind = {});

/// "近30次考核": the latest `count` evaluation events, newest first.
std::vector<EventListRow> recentEvents(const Database &db, int count = 30);
/// The evaluation events that satisfy a condition (of a tree node or of the search dialog),
/// by date; every evaluation event for an empty condition.
std::vector<EventListRow> evaluationEvents(const Database &db, const EventCondition &condition);

} // namespace quorvel
