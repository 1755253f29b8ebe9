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

/// Range of the value axis.
struct ValueAxisRange
{
    double low = 0;
    double high = 0;
};

/// The stored range when min < max; otherwise from the data: high is the largest of the values
/// plus one (rounded, starting at 0), low the smallest of the values minus one (rounded, starting
/// at 100), and low becomes high − 1 when high ends below it.
ValueAxisRange valueAxisRange(double storedMin, double storedMax, const ChartData &data);

} // namespace quorvel
