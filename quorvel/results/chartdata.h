#pragma once

#include "chartgrid.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

/// What a chart draws: one label per x-axis point and one series per ticked grid row.
struct ChartSeries
{
    QString name;
    QList<double> values;
};

struct ChartData
{
    QStringList labels; // column captions cut to 16 GBK bytes (8 Chinese characters)
    QList<ChartSeries> series;
    bool isEmpty() const { return labels.isEmpty() || series.isEmpty(); }
};

/// The chart rows of a grid: every number column in order (the overall column only when
/// `overallShown`), the values of the ticked rows with empty cells as 0.
ChartData chartDataOf(const ChartGrid &grid, bool overallShown);

/// Titles of the charts.
QString singlePersonChartTitle(const QString &name, int khmethod);
QString comparisonChartTitle(const QStringList &seriesNames, int khmethod);
QString allPersonsChartTitle();
/// The title of a chart of that kind: of the focused person (`personName`) for "单人分析图", of
/// the drawn series for the comparisons.
QString chartTitle(ChartKind kind, const ChartData &data, const QString &personName, int khmethod);

/// Range of the value axis.
struct ValueAxisRange
{
    double low = 0;
    double high = 0;
};

/// The stored range when min < max; otherwise from the data: high is the largest of the values
/// plus one (rounded, starting at 0), low the smallest of the values minus one (rounded, starting
/// at 100), and low becomes high − 1 when high ends below it. Bars measure from zero, so for
/// `bars` the range from the data starts at 0 (or below, for a negative value).
ValueAxisRange valueAxisRange(double storedMin, double storedMax, const ChartData &data, bool bars = false);

/// The spacing of the value axis's grid lines: the stored spacing (2 when none is stored),
/// widened to 1, 2, 2.5 or 5 times a power of ten until no more than `maxLines` spaces fit the
/// range, so that every line's label has room to be read.
double valueAxisStep(const ValueAxisRange &range, double storedStep, int maxLines);

/// Which points show their values: at each point the last series' value (drawn widest) first,
/// then the others in order, each only when it lies at least `minGap` (in value units) from every
/// value already labelled there, so that no two labels overlap. One list per series.
QList<QList<bool>> labelledPoints(const ChartData &data, double minGap);

} // namespace quorvel
