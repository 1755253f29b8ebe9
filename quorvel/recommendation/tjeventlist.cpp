/*
 * Reads recommendation events from tb_cp for the page's filter tree: the distinct years, the
 * latest events, and the events of a condition, all going through readRows with one shared column
 * list.
 */
#include "tjeventlist.h"

#include "database/database.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// readRows reads the columns by position, so this order must match the TjListRow fields it fills.
const QString kColumns = u"select id, khDate, cpmc, cplb, khzz from tb_cp"_s;

std::vector<TjListRow> readRows(QSqlQuery q)
{
    std::vector<TjListRow> rows;
    while (q.next()) {
        rows.push_back({q.value(0).toInt(), q.value(1).toDate(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString()});
    }
    return rows;
}

} // namespace

QStringList tjYearNodes(const Database &db)
{
    QStringList years;
    QSqlQuery q = db.query(u"select Year(khDate) from tb_cp where khmethod=21 and khDate>?"_s
                           u" order by khDate"_s,
                           {QDate(2000, 1, 1)});
    // Rows come in date order, so each new year is appended after those already seen, and
    // contains() keeps each year once.
    while (q.next()) {
        const QString year = QString::number(q.value(0).toInt());
        if (!years.contains(year))
            years << year;
    }
    return years;
}

std::vector<TjListRow> recentTjEvents(const Database &db, int count)
{
    // Undated events sort after dated ones, and the id breaks ties between events of the same
    // date.
    return readRows(db.query(kColumns + recommendationEventsOnly().whereClause()
                             + u" order by khDate desc nulls last, id desc"_s + db.dialect().limitTail(count)));
}

std::vector<TjListRow> tjEvents(const Database &db, const EventCondition &condition)
{
    const EventCondition all = condition && recommendationEventsOnly();
    return readRows(db.query(kColumns + all.whereClause() + u" order by khDate nulls first, id"_s, all.values));
}

EventCondition tjYearCondition(const QString &year)
{
    return {u"Year(khDate)=?"_s, {year.toInt()}};
}

} // namespace quorvel
