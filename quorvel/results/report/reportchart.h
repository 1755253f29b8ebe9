#pragma once

#include "results/chartdata.h"
#include "results/chartsettings.h"

#include <QRectF>

class QPainter;

namespace quorvel {

/// Draws a chart for the printed report with a painter alone (no chart widgets): title, value
/// axis with grid lines, category labels, bars or lines with point values, and a legend.
/// `unit` is the device size of one millimetre.
void drawReportChart(QPainter &painter, const QRectF &rect, double unit, const QString &title, const ChartData &data,
                     const ChartSettings &settings, bool bars);

} // namespace quorvel
