#pragma once

#include "core/office/griddescription.h"
#include "core/outcome.h"
#include "resultcontext.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

class Database;

/// The four kinds of the chart page's chooser, in its order.
enum class ChartKind { SinglePerson, WeightedComparison, PlainComparison, AllPersons };
QStringList chartKindNames();

/// One row of the chart grid: a series to draw when ticked.
struct ChartRow
{
    QString label;
    QList<std::optional<double>> values; // one per number column; empty cells have none
    bool ticked = true;
};

/// The grid above the chart: number columns (indicators and "综合评价", or one per evaluatee for
/// the all-persons chart) and one row per series.
struct ChartGrid
{
    QString labelCaption;          // "填表人类别" or "对比类型"
    QStringList columns;           // captions of the number columns
    bool hasOverallColumn = false; // the last column is "综合评价"
    QList<ChartRow> rows;
};

/// Most evaluatees a comparison chart shows at once.
inline constexpr int kMaxComparedPersons = 8;
QString tooManyComparedMessage();
QString memberAverageLabel();

/// "单人分析图" of the evaluatee with that ord: one row per rater category in use, then "加权平均分"
/// (tbr 5) when `weightedTotal`, else "得票平均分" (tbr 0); a row without scores is unticked.
ChartGrid singlePersonChartGrid(const Database &db, const ResultContext &context, int ord, bool weightedTotal);

/// An empty comparison grid for the event's indicators.
ChartGrid comparisonChartGrid(const ResultContext &context);
/// Adds the evaluatee with that ord to a comparison (tbr 5 or 0) and renews "成员平均分"; refused
/// with "最多同时显示8个分析数据" when eight evaluatees are shown already (the grid is unchanged).
Outcome addComparedPerson(ChartGrid &grid, const Database &db, const ResultContext &context, int tbr, int ord);
/// Removes the evaluatee's row and renews "成员平均分".
void removeComparedPerson(ChartGrid &grid, const QString &name);
/// Makes the last row "成员平均分" (ticked) holding each column's average over the other rows,
/// empty cells counting in the divisor, rounded half up to two decimals.
void updateMemberAverage(ChartGrid &grid);

/// "所有人员总分对比图": one column per evaluatee, rows for each category in use, "加权平均分" and
/// "平均分得票", each cell the overall score f0.
ChartGrid allPersonsChartGrid(const Database &db, const ResultContext &context);

/// The grid as "数据输出Excel" writes it: the label column and the number columns shown (the
/// overall column only when `overallShown`), without the "选中" ticks.
GridDescription chartGridExport(const ChartGrid &grid, bool overallShown);

/// Empties the chart tables tb_CPChart1 and tb_CpChart2 (the chart page draws from memory; the
/// tables are emptied when it opens, as older installations expect).
void clearChartTables(const Database &db);

/// The evaluatees of the chart page's list: ord and name of the tbr 0 rows.
struct ChartPerson
{
    int ord = 0;
    int dxid = 0;
    QString name;
};
QList<ChartPerson> chartPersons(const Database &db, int eventId);

} // namespace quorvel
