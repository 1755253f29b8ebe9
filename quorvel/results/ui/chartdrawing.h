#pragma once

#include "results/chartdata.h"
#include "results/chartsettings.h"

#include <QString>

#include <functional>

class QChart;

namespace quorvel {

/// How a chart is drawn beyond its data.
struct ChartStyle
{
    QString title;
    bool bars = false;       // "柱状图", else "曲线图"
    bool tiltLabels = false; // "X轴文字倾斜": category labels turned 315 degrees
    bool threeD = false;     // "3D": shaded bars and a shadowed plot (there is no depth axis)
    ChartSettings settings;
};

/// What a click on a point tells: the series, the point's label and its value.
using ChartPointClicked = std::function<void(const QString &series, const QString &label, double value)>;

/// Replaces the chart's series and axes with `data` drawn in `style`.
void drawChart(QChart &chart, const ChartData &data, const ChartStyle &style, const ChartPointClicked &clicked = {});

} // namespace quorvel
