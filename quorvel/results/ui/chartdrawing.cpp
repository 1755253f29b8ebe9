#include "chartdrawing.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QValueAxis>

namespace quorvel {

void drawChart(QChart &chart, const ChartData &data, const ChartStyle &style, const ChartPointClicked &clicked)
{
    chart.removeAllSeries();
    // Axes taken off a chart stay drawn until deleted.
    for (QAbstractAxis *axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    chart.setTitle(style.title);
    QFont titleFont = chart.titleFont();
    titleFont.setPointSize(13);
    titleFont.setBold(true);
    chart.setTitleFont(titleFont);
    chart.setDropShadowEnabled(style.threeD);
    chart.legend()->setAlignment(Qt::AlignBottom);
    chart.legend()->setMarkerShape(QLegend::MarkerShapeRectangle);

    auto *axisX = new QBarCategoryAxis(&chart);
    axisX->append(data.labels);
    axisX->setLabelsAngle(style.tiltLabels ? -45 : 0);
    auto *axisY = new QValueAxis(&chart);
    const ValueAxisRange range = valueAxisRange(style.settings.min, style.settings.max, data);
    axisY->setRange(range.low, range.high);
    if (style.settings.yInc > 0 && (range.high - range.low) / style.settings.yInc <= 100) {
        axisY->setTickType(QValueAxis::TicksDynamic);
        axisY->setTickAnchor(range.low);
        axisY->setTickInterval(style.settings.yInc);
    }
    axisY->setLabelFormat(QStringLiteral("%g"));
    chart.addAxis(axisX, Qt::AlignBottom);
    chart.addAxis(axisY, Qt::AlignLeft);

    const int count = int(data.series.size());
    if (style.bars) {
        auto *bars = new QBarSeries(&chart);
        for (int s = 0; s < count; ++s) {
            const ChartSeries &series = data.series.at(s);
            auto *set = new QBarSet(series.name, bars);
            for (const double value : series.values)
                *set << value;
            const QColor colour = style.settings.seriesColour(s, count);
            if (style.threeD) {
                QLinearGradient gradient(0, 0, 1, 0);
                gradient.setCoordinateMode(QGradient::ObjectMode);
                gradient.setColorAt(0, colour.lighter(160));
                gradient.setColorAt(1, colour.darker(130));
                set->setBrush(gradient);
            } else {
                set->setColor(colour);
            }
            set->setLabelColor(Qt::black);
            if (clicked) {
                QObject::connect(set, &QBarSet::clicked, &chart, [clicked, set, labels = data.labels](int index) {
                    clicked(set->label(), labels.value(index), set->at(index));
                });
            }
            bars->append(set);
        }
        bars->setLabelsVisible(true);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        chart.addSeries(bars);
        bars->attachAxis(axisX);
        bars->attachAxis(axisY);
    } else {
        for (int s = 0; s < count; ++s) {
            const ChartSeries &series = data.series.at(s);
            auto *line = new QLineSeries(&chart);
            line->setName(series.name);
            for (int i = 0; i < series.values.size(); ++i)
                line->append(i, series.values.at(i));
            QPen pen(style.settings.seriesColour(s, count));
            pen.setWidth(s == count - 1 ? 5 : 3);
            line->setPen(pen);
            // Square point markers in the series' colour.
            QImage marker(7, 7, QImage::Format_ARGB32);
            marker.fill(pen.color());
            line->setLightMarker(marker);
            line->setMarkerSize(7);
            line->setPointLabelsVisible(true);
            line->setPointLabelsFormat(QStringLiteral("@yPoint"));
            line->setPointLabelsClipping(false);
            chart.addSeries(line);
            line->attachAxis(axisX);
            line->attachAxis(axisY);
            if (clicked) {
                QObject::connect(
                    line, &QLineSeries::clicked, &chart, [clicked, line, labels = data.labels](const QPointF &point) {
                        const int index = qRound(point.x());
                        const double value = index >= 0 && index < line->count() ? line->at(index).y() : point.y();
                        clicked(line->name(), labels.value(index), value);
                    });
            }
        }
    }
    for (QLegendMarker *marker : chart.legend()->markers())
        marker->setShape(QLegend::MarkerShapeRectangle);
}

} // namespace quorvel
