/*
 * Builds the comparison grid for one indicator. The header has the fixed person columns, a score
 * column and a count and percent pair per grade, under two band rows. Below it comes one row per
 * CpDetailRow, in the order given. Grade names and the grade count come from the form row for the
 * overall item (ord 0) and from the indicator otherwise.
 */
#include "resultgrids.h"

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

ResultGrid buildIndicatorComparison(const ResultContext &context, int indicatorIndex, int tbr,
                                    const std::vector<CpDetailRow> &rows)
{
    ResultGrid result;
    // An index out of range returns a grid with no columns and no rows.
    if (indicatorIndex < 0 || indicatorIndex >= context.indicatorCount())
        return result;
    const ResultIndicator &indicator = context.indicators.at(indicatorIndex);
    const std::array<QString, 4> gradeNames = gradeNamesOf(context, indicator);
    // Any grade count other than 3 gives four grade pairs, so 0 or 5 also yields four.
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
        // Shading alternates per grade, so the first and third pairs are shaded.
        const int first = result.addColumn(u"票数"_s, 5, g % 2 == 0);
        result.addColumn(u"%"_s, 6, g % 2 == 0);
        result.grid.addBand(gradeNames[g], 1, first, 2);
    }
    // The indicator band runs from the score column to the last column, so it can only be added
    // after every grade column exists.
    result.grid.addBand(indicator.cpi, 0, score, result.columnCount() - score);

    int number = 0;
    for (const CpDetailRow &row : rows) {
        // Row numbers count from 1 in the order of `rows`, not from any stored ord.
        QStringList cells{QString::number(++number), row.text1,           countText(row.allNum), countText(row.validP),
                          countText(row.tValidP),    scoreText(row.score)};
        const std::array<int, 4> counts{row._as, row.bs, row.cs, row.ds};
        const std::array<double, 4> percents{row.ap, row.bp, row.cp, row.dp};
        // With three grades, the fourth count and percent (ds, dp) are left out so the cells match
        // the columns.
        for (int g = 0; g < grades; ++g)
            cells << countText(counts[g]) << scoreText(percents[g]);
        result.grid.rows << cells;
    }
    return result;
}

} // namespace quorvel
