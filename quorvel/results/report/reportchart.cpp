/*
 * Draws a report chart straight onto a painter inside `rect`, with every size written in
 * millimetres times `unit`. The rectangle is split top to bottom into a 9 mm title strip, the
 * plot, a strip for category labels, and a legend that grows by one 6 mm row per six series. One
 * value-to-y mapping, built from valueAxisRange over the settings' limits and the data, places the
 * grid lines, bars, line points and value marks alike. Painter state is saved on entry and
 * restored on both returns.
 */
#include "reportchart.h"

#include "reportcanvas.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorvel {

void drawReportChart(QPainter &painter, const QRectF &rect, double unit, const QString &title, const ChartData &data,
                     const ChartSettings &settings, bool bars)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setFont(ReportCanvas::font(12, true));
    const QRectF titleBox(rect.left(), rect.top(), rect.width(), 9 * unit);
    painter.drawText(titleBox, Qt::AlignCenter, title);

    const int seriesCount = int(data.series.size());
    // Ceiling division: 1 to 6 series take one legend row, 7 to 12 take two, and no series takes
    // no legend height.
    const int legendRows = (seriesCount + 5) / 6;
    const QRectF legendBox(rect.left(), rect.bottom() - legendRows * 6 * unit, rect.width(), legendRows * 6 * unit);
    // More than twelve categories turns their labels 45 degrees, which needs 22 mm below the plot
    // instead of 8.
    const bool tilt = data.labels.size() > 12;
    const double labelSpace = (tilt ? 22 : 8) * unit;
    // The 14 mm on the left holds the value labels, which are drawn 12 mm wide from rect.left(); 4
    // mm more is kept on the right.
    const QRectF plot(rect.left() + 14 * unit, titleBox.bottom() + 3 * unit, rect.width() - 18 * unit,
                      legendBox.top() - titleBox.bottom() - 3 * unit - labelSpace);
    // A rectangle too small for a plot, or no categories (slot would divide by zero below), leaves
    // only the title drawn.
    if (plot.height() <= 0 || plot.width() <= 0 || data.labels.isEmpty()) {
        painter.restore();
        return;
    }

    const ValueAxisRange range = valueAxisRange(settings.min, settings.max, data, bars);
    // A flat or inverted range gets span 1 so yOf never divides by zero.
    const double span = range.high > range.low ? range.high - range.low : 1;
    const auto yOf = [&](double value) {
        // Values outside the range are pinned to the plot's top or bottom edge.
        return plot.bottom() - (std::clamp(value, range.low, range.high) - range.low) / span * plot.height();
    };
    // Value axis and grid lines every `step`, at most about twelve of them.
    double step = settings.yInc > 0 ? settings.yInc : 2;
    // Doubles until at most twelve steps fit; for example, span 100 with step 2 goes 2, 4, 8, then
    // 16, since 100/8 is still 12.5.
    while (span / step > 12)
        step *= 2;
    painter.setFont(ReportCanvas::font(7));
    // The 1e-9 slack keeps the top grid line when repeated addition lands just above range.high.
    for (double v = range.low; v <= range.high + 1e-9; v += step) {
        const double y = yOf(v);
        painter.setPen(QPen(QColor(0xCC, 0xCC, 0xCC), 0.15 * unit, Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(rect.left(), y - 3 * unit, 12 * unit, 6 * unit), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(v, 'g', 6));
    }
    painter.setPen(QPen(Qt::black, 0.25 * unit));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    const int points = int(data.labels.size());
    // Each category gets an equal slot, and points sit at slot centres.
    const double slot = plot.width() / points;
    for (int i = 0; i < points; ++i) {
        const QPointF anchor(plot.left() + slot * (i + 0.5), plot.bottom() + 1.5 * unit);
        painter.save();
        // Translating to the anchor makes the rotation turn about the point under the slot; the
        // tilted box ends at the anchor, so the text runs away from it.
        painter.translate(anchor);
        if (tilt) {
            painter.rotate(-45);
            painter.drawText(QRectF(-30 * unit, -2 * unit, 30 * unit, 4 * unit), Qt::AlignRight | Qt::AlignVCenter,
                             data.labels.at(i));
        } else {
            painter.drawText(QRectF(-slot / 2, 0, slot, 5 * unit), Qt::AlignHCenter | Qt::AlignTop, data.labels.at(i));
        }
        painter.restore();
    }

    painter.setFont(ReportCanvas::font(6));
    // Value marks only where they do not run into another series' marks (about 4 mm apart).
    const QList<QList<bool>> labelled = labelledPoints(data, 4.5 * unit * span / plot.height());
    for (int s = 0; s < seriesCount; ++s) {
        const ChartSeries &series = data.series.at(s);
        const QColor colour = settings.seriesColour(s, seriesCount);
        if (bars) {
            // A category's bars share 80% of its slot, leaving 10% on each side; bar s starts s
            // bar widths in from that 10% margin.
            const double barWidth = slot * 0.8 / seriesCount;
            // A series shorter than the labels stops early, and values past the last label are not
            // drawn.
            for (int i = 0; i < points && i < series.values.size(); ++i) {
                const double x = plot.left() + slot * (i + 0.1) + barWidth * s;
                const double y = yOf(series.values.at(i));
                painter.fillRect(QRectF(x, y, barWidth, plot.bottom() - y), colour);
            }
        } else {
            QPainterPath path;
            for (int i = 0; i < points && i < series.values.size(); ++i) {
                const QPointF p(plot.left() + slot * (i + 0.5), yOf(series.values.at(i)));
                // The first point starts the path and each later one extends it.
                i == 0 ? path.moveTo(p) : path.lineTo(p);
            }
            // The last series is drawn thicker, 0.7 mm against 0.45 mm.
            painter.setPen(QPen(colour, (s == seriesCount - 1 ? 0.7 : 0.45) * unit));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
            for (int i = 0; i < points && i < series.values.size(); ++i) {
                const QPointF p(plot.left() + slot * (i + 0.5), yOf(series.values.at(i)));
                painter.fillRect(QRectF(p.x() - 0.8 * unit, p.y() - 0.8 * unit, 1.6 * unit, 1.6 * unit), colour);
                // Over twenty categories no value marks are drawn at all; labelled.value() gives
                // false for a missing series or point.
                if (points <= 20 && labelled.value(s).value(i)) {
                    painter.setPen(Qt::black);
                    painter.drawText(QRectF(p.x() - 8 * unit, p.y() - 5 * unit, 16 * unit, 4 * unit), Qt::AlignCenter,
                                     QString::number(series.values.at(i), 'g', 6));
                    // Puts the series pen back after the black text.
                    painter.setPen(QPen(colour, 0.45 * unit));
                }
            }
        }
    }

    // Legend: a colour box and the series name, six to a row.
    painter.setFont(ReportCanvas::font(8));
    const double cellWidth = legendBox.width() / 6;
    for (int s = 0; s < seriesCount; ++s) {
        // s % 6 picks the column and s / 6 the row; for example, series 7 lands in column 1 of the
        // second row.
        const QPointF origin(legendBox.left() + cellWidth * (s % 6), legendBox.top() + 6 * unit * (s / 6));
        painter.fillRect(QRectF(origin.x() + 2 * unit, origin.y() + 1.5 * unit, 6 * unit, 3 * unit),
                         settings.seriesColour(s, seriesCount));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(origin.x() + 9.5 * unit, origin.y(), cellWidth - 10 * unit, 6 * unit),
                         Qt::AlignLeft | Qt::AlignVCenter, data.series.at(s).name);
    }
    painter.restore();
}

} // namespace quorvel
