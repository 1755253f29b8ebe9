/*
 * Builds the event lists and the year and kind nodes of the event tree. Each query is limited to
 * evaluation events through evaluationEventsOnly, and a node's filter comes from yearCondition.
 * Every list query selects kListColumns, so readRows can read its six values by position into an
 * EventListRow.
 */
#include "eventlist.h"

#include "database/database.h"
#include "evaluationkind.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

std::vector<EventListRow> readRows(QSqlQuery q)
{
    std::vector<EventListRow> rows;
    while (q.next()) {
        // Values are read by position and must follow kListColumns: id, khDate, cplb, cpmc, dw,
        // khzz.
        rows.push_back({q.value(0).toInt(), q.value(1).toDate(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString(), q.value(5).toString()});
    }
    return rows;
}

const QString kListColumns = u"select id, khDate, cplb, cpmc, dw, khzz from tb_cp"_s;

} // namespace

QString noDateNodeText()
{
    return u"<无时间>"_s;
}

QStringList kindNodeTexts()
{
    return EvaluationKind::all();
}

QStringList eventYearNodes(const Database &db)
{
    QStringList nodes;
    QSqlQuery q = db.query(u"select Year(khDate) as y from tb_cp where "_s + evaluationEventsOnly().text
                           + u" order by khDate nulls first"_s);
    while (q.next()) {
        const QVariant year = q.value(0);
        const QString text = year.isNull() || year.toInt() <= 1900 ? noDateNodeText() : QString::number(year.toInt());
        // Each text is kept once, in the order in which it first appears.
        if (!nodes.contains(text))
            nodes << text;
    }
    return nodes;
}

EventCondition yearCondition(const QString &yearNode, const QString &kind)
{
    EventCondition condition;
    if (yearNode == noDateNodeText())
        condition = {u"(IsBlank(khDate) or Year(khDate)<=1900)"_s, {}};
    else
        condition = {u"Year(khDate)=?"_s, {yearNode.toInt()}};
    if (!kind.isEmpty())
        condition = condition && EventCondition{u"cplb=?"_s, {kind}};
    return condition;
}

std::vector<EventListRow> recentEvents(const Database &db, int count)
{
    return readRows(db.query(kListColumns + evaluationEventsOnly().whereClause()
                             + u" order by khDate desc nulls last, id desc"_s + db.dialect().limitTail(count)));
}

std::vector<EventListRow> evaluationEvents(const Database &db, const EventCondition &condition)
{
    const EventCondition all = condition && evaluationEventsOnly();
    return readRows(db.query(kListColumns + all.whereClause() + u" order by khDate nulls first, id"_s, all.values));
}

} // namespace quorvel
