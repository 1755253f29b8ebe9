/*
 * Builds two result grids for one event and one tbr value from tb_CPS rows ordered by ord. The
 * vote summary has one count column per shown grade of each indicator, grouped under a band titled
 * with the indicator. The score summary has one score column per indicator, then the total. Each
 * function lists the selected field names in step with the columns it adds, so the query value at
 * position f lands under column f.
 */
#include "resultgrids.h"

#include "database/database.h"

#include <QSqlQuery>

namespace quorvel {

using namespace Qt::StringLiterals;

ResultGrid buildVoteSummary(const Database &db, const ResultContext &context, int tbr)
{
    ResultGrid result;
    result.addColumn(u"序号"_s, 4);
    result.addColumn(u"姓名"_s, 8);
    result.addColumn(u"收回票数"_s, 8);
    result.addColumn(u"有效票数"_s, 8);

    QStringList fields{u"ord"_s, u"t1"_s, u"ActiveP"_s};
    QList<int> grades; // grades shown per indicator
    for (int i = 0; i < context.indicatorCount(); ++i) {
        const ResultIndicator &indicator = context.indicators.at(i);
        const int shown = indicator.itemNum;
        grades << shown;
        const int first = result.columnCount();
        for (int g = 0; g < shown; ++g) {
            // The third argument is true for the 1st, 3rd, 5th … indicator. Field names are
            // 1-based in both parts: the second indicator's third grade reads I2_3.
            result.addColumn(indicator.idesc[g], 4, i % 2 == 0);
            fields << u"I%1_%2"_s.arg(i + 1).arg(g + 1);
        }
        // The band covers this indicator's columns in band row 0, from first to first + shown - 1.
        // An indicator with no shown grades gets neither columns nor a band.
        if (shown > 0)
            result.grid.addBand(indicator.cpi, 0, first, shown);
    }

    QSqlQuery q = db.query(u"select "_s + fields.join(u',') + u" from tb_CPS where CPID=? and tbr=? order by ord"_s,
                           {context.event.id, tbr});
    // Every row repeats the event's RevP as the votes received. The valid count comes from each
    // row's own ActiveP.
    const QString received = countText(context.event.RevP);
    while (q.next()) {
        QStringList row{q.value(0).toString(), q.value(1).toString(), received, countText(q.value(2).toInt())};
        // Positions 0 to 2 are ord, t1 and ActiveP, so the grade counts start at 3.
        for (int f = 3; f < fields.size(); ++f)
            row << countText(q.value(f).toInt());
        result.grid.rows << row;
    }
    return result;
}

ResultGrid buildScoreSummary(const Database &db, const ResultContext &context, int tbr)
{
    ResultGrid result;
    result.addColumn(u"序号"_s, 4);
    result.addColumn(u"姓名"_s, 8);
    QStringList fields{u"ord"_s, u"t1"_s};
    for (int i = 0; i < context.indicatorCount(); ++i) {
        result.addColumn(context.indicators.at(i).cpi, 6, i % 2 == 0);
        // Indicator i reads f(i+1). The total f0 is selected last to match the "总分" column.
        fields << u"f"_s + QString::number(i + 1);
    }
    result.addColumn(u"总分"_s, 6);
    fields << u"f0"_s;
    QSqlQuery q = db.query(u"select "_s + fields.join(u',') + u" from tb_CPS where CPID=? and tbr=? order by ord"_s,
                           {context.event.id, tbr});
    while (q.next()) {
        QStringList row{q.value(0).toString(), q.value(1).toString()};
        for (int f = 2; f < fields.size(); ++f)
            row << scoreText(q.value(f).toDouble());
        result.grid.rows << row;
    }
    return result;
}

} // namespace quorvel
