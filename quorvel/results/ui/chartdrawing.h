#pragma once

#include "results/chartdata.h"
#include "results/chartsettings.h"

#include <QSizeF>
#include <QString>

#include <functional>

class QChart;
class QChartView;
class QWidget;

namespace quorvel {

/// How a chart is drawn beyond its data.
struct ChartStyle
{
    QString title;
    bool bars = false;       // "柱状图", else "曲线图"
    bool tiltLabels = false; // "X轴文字倾斜": category labels turned 315 degrees
    bool threeD = false;     // "3D": shaded bars and a shadowed plot (there is no depth axis)
    ChartSettings settings;
    QSizeF plotSize{800, 400}; // about the pixels the plot area gets, to space grid lines and labels
};

/// What a click on a point tells: the series, the point's label and its value.
using ChartPointClicked = std::function<void(const QString &series, const QString &label, double value)>;

/// Replaces the chart's series and axes with `data` drawn in `style`.
void drawChart(QChart &chart, const ChartData &data, const ChartStyle &style, const ChartPointClicked &clicked = {});

/// "TSeeChartForm": the clicked point's series, label and value at the mouse; closes when it
/// loses focus.
void showChartPointPopup(QWidget *parent, const QString &series, const QString &label, double value);

/// Saves a shown chart as a picture (.png) or a document (.pdf, by the suffix) at print
/// resolution (an A4 landscape page at 300 dpi).
bool saveChartPicture(QChartView &view, const QString &path);

} // namespace quorvel
