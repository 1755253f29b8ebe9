/*
 * Builds one indicator's detail lines from the stored result rows of one event and row kind,
 * without writing anything. loadStatisticsEvent supplies the grade count and the ballots issued,
 * the tb_CPS query supplies the counts and scores, and share turns each count into its percentage
 * of the marked ballots.
 */
#include "singleindicatorbuild.h"

#include "core/numbers.h"
#include "core/progress.h"
#include "database/database.h"
#include "statisticsevent.h"

#include <QSqlQuery>

namespace quorvel {

namespace {

using namespace Qt::StringLiterals;

double share(int count, int total)
{
    // Example: 3 of 7 gives 300/7 = 42.857…, rounded half up to 42.86; a total of 0 gives 0
    // instead of dividing by zero.
    return total == 0 ? 0.0 : RoundHalfUp(count * 100.0 / total, 2);
}

} // namespace

std::vector<CpDetailRow> buildSingleIndicator(const Database &db, int eventId, int indicatorOrd, int tbr,
                                              Progress &progress)
{
    std::vector<CpDetailRow> rows;
    const std::optional<StatisticsEvent> event = loadStatisticsEvent(db, eventId);
    // indicatorOrd may equal the indicator count, because 0 is the overall judgement and the
    // indicators run 1 … n.
    if (!event || indicatorOrd < 0 || indicatorOrd > int(event->indicators.size()))
        return rows;
    // The form's grade count: the indicators' for an indicator, the overall judgement's for 0.
    const int grades = indicatorOrd != 0 ? event->optNum1 : event->optNum2;

    // The column names are built from a checked number, never from outside text.
    const QString m = QString::number(indicatorOrd);
    QSqlQuery q = db.query(u"select id,checked,CPID,ord,tbr,t1,f"_s + m + u",I"_s + m + u"_1,I"_s + m + u"_2,I"_s + m
                               + u"_3,I"_s + m + u"_4,ActiveP from tb_CPS where CPID=? and tbr=? order by ord"_s,
                           {eventId, tbr});
    progress.start(u"正在生成统计值"_s, 0);
    while (q.next()) {
        CpDetailRow row;
        row.CPID = VarInt(q.value(2));
        row.ord = VarInt(q.value(3));
        row.text1 = VarText(q.value(5));
        row.allNum = event->OutP;
        row.score = q.value(6).toDouble();
        row._as = VarInt(q.value(7));
        row.bs = VarInt(q.value(8));
        row.cs = VarInt(q.value(9));
        // On a three-grade form the D column is not read, so it cannot enter tValidP or the
        // shares.
        row.ds = grades == 3 ? 0 : VarInt(q.value(10));
        // Unmarked ballots are not in tValidP, so with any marked ballot the four shares add up to
        // 100 apart from rounding.
        row.tValidP = row._as + row.bs + row.cs + row.ds;
        row.validP = VarInt(q.value(11));
        row.ap = share(row._as, row.tValidP);
        row.bp = share(row.bs, row.tValidP);
        row.cp = share(row.cs, row.tValidP);
        row.dp = share(row.ds, row.tValidP);
        rows.push_back(row);
        progress.step();
    }
    progress.finish();
    return rows;
}

} // namespace quorvel
