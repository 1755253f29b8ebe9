#include "resultgrids.h"

#include "core/numbers.h"
#include "database/database.h"

#include <QSqlQuery>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// The overall item (ord 0) takes its grade names and grade count from the form row.
int gradeCountOf(const ResultContext &context, const ResultIndicator &indicator)
{
    return indicator.ord == 0 ? context.optNum2 : context.optNum1;
}

std::array<QString, 4> gradeNamesOf(const ResultContext &context, const ResultIndicator &indicator)
{
    return indicator.ord == 0 ? context.overallGrades : indicator.idesc;
}

} // namespace

std::vector<IndicatorDetailRow> singleIndicatorRows(const Database &db, const ResultContext &context,
                                                    int indicatorIndex, int tbr)
{
    std::vector<IndicatorDetailRow> rows;
    if (indicatorIndex < 0 || indicatorIndex >= context.indicatorCount())
        return rows;
    const bool fourGrades = gradeCountOf(context, context.indicators.at(indicatorIndex)) != 3;
    // The indicator's counts and score sit in the columns of its position in the form.
    const QString m = QString::number(indicatorIndex + 1);
    QSqlQuery q = db.query(u"select ord, t1, f%1, I%1_1, I%1_2, I%1_3, I%1_4, ActiveP from tb_CPS "
                           u"where CPID=? and tbr=? order by ord"_s.arg(m),
                           {context.event.id, tbr});
    while (q.next()) {
        IndicatorDetailRow row;
        row.ord = q.value(0).toInt();
        row.text1 = q.value(1).toString();
        row.allNum = context.event.OutP;
        row.score = q.value(2).toDouble();
        for (int g = 0; g < 4; ++g)
            row.counts[g] = q.value(3 + g).toInt();
        if (!fourGrades)
            row.counts[3] = 0;
        row.tValidP = row.counts[0] + row.counts[1] + row.counts[2] + row.counts[3];
        row.validP = q.value(7).toInt();
        for (int g = 0; g < 4; ++g)
            row.percents[g] = row.tValidP == 0 ? 0 : RoundHalfUp(row.counts[g] * 100.0 / row.tValidP, 2);
        rows.push_back(row);
    }
    return rows;
}

ResultGrid buildIndicatorComparison(const ResultContext &context, int indicatorIndex, int tbr,
                                    const std::vector<IndicatorDetailRow> &rows)
{
    ResultGrid result;
    if (indicatorIndex < 0 || indicatorIndex >= context.indicatorCount())
        return result;
    const ResultIndicator &indicator = context.indicators.at(indicatorIndex);
    const std::array<QString, 4> gradeNames = gradeNamesOf(context, indicator);
    const int grades = gradeCountOf(context, indicator) == 3 ? 3 : 4;

    // Two band rows: "参评人员" and the indicator above, the grade names below.
    result.addColumn(u"序号"_s, 4);
    result.addColumn(u"姓名"_s, 8);
    const int people = result.addColumn(u"总票数"_s, 6);
    result.addColumn(u"有效票数"_s, 6);
    result.addColumn(u"该项录入数"_s, 8);
    result.grid.addBand(u"参评人员"_s, 0, people, 3, 2);
    const int score = result.addColumn(tbr == 5 ? u"加权得分"_s : u"得分"_s, 6);
    result.grid.addBand(result.grid.columns.at(score).caption, 1, score, 1, 2);
    for (int g = 0; g < grades; ++g) {
        const int first = result.addColumn(u"票数"_s, 5, g % 2 == 0);
        result.addColumn(u"%"_s, 6, g % 2 == 0);
        result.grid.addBand(gradeNames[g], 1, first, 2);
    }
    result.grid.addBand(indicator.cpi, 0, score, result.columnCount() - score);

    int number = 0;
    for (const IndicatorDetailRow &row : rows) {
        QStringList cells{QString::number(++number), row.text1,           countText(row.allNum), countText(row.validP),
                          countText(row.tValidP),    scoreText(row.score)};
        for (int g = 0; g < grades; ++g)
            cells << countText(row.counts[g]) << scoreText(row.percents[g]);
        result.grid.rows << cells;
    }
    return result;
}

} // namespace quorvel
