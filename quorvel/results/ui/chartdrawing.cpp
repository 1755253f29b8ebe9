/*
 * Fills a Qt Charts chart from ChartData, shows a popup for a clicked point, and saves a shown
 * chart as PNG or PDF. drawChart clears the old series and axes and builds a category x axis and a
 * value y axis from valueAxisRange and valueAxisStep. It then adds one bar series holding a set
 * per data series, or one line series per data series, each attached to both axes. A click
 * callback, when given, is connected to every set or line and receives the series name, the
 * category label and the value.
 */
#include "chartdrawing.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QVBoxLayout>

#include <cmath>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QValueAxis>

namespace quorvel {

using namespace Qt::StringLiterals;

void drawChart(QChart &chart, const ChartData &data, const ChartStyle &style, const ChartPointClicked &clicked)
{
    // Series go first, then each axis is detached and deleted so no stale axis remains.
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
    const QFontMetricsF metrics(axisY->labelsFont());
    // A plot height under 100 is treated as 100, which keeps the label room and line count
    // sensible for tiny views.
    const double plotHeight = std::max(style.plotSize.height(), 100.0);
    const int seriesCount = int(data.series.size());
    ValueAxisRange range = valueAxisRange(style.settings.min, style.settings.max, data, style.bars);
    // Bars are labelled upright above their tops when a label fits a bar's width; the axis then
    // reaches above the highest bar by a label's length.
    const double barWidth =
        style.plotSize.width() / std::max<qsizetype>(data.labels.size(), 1) * 0.8 / std::max(seriesCount, 1);
    // Labels are turned upright, so one fits when the bar is at least one text line wide.
    const bool barLabels = style.bars && barWidth >= metrics.height();
    // Headroom is added only for an automatic range; fixed limits are kept as set.
    if (barLabels && style.settings.automaticRange()) {
        double widest = 0;
        for (const ChartSeries &series : data.series)
            for (const double value : series.values)
                widest = std::max(widest, metrics.horizontalAdvance(QString::number(value)));
        const double room = (widest + 8) / plotHeight;
        // room is the share of plot height a label takes, and the new top lets the old span fill 1
        // - room of the axis; for example, 0 … 100 with room 0.2 gives ceil(100 + 100·0.2/0.8) =
        // 125. The 0.2 floor bounds this for very long labels.
        range.high = std::ceil(range.high + (range.high - range.low) * room / std::max(1 - room, 0.2));
    }
    axisY->setRange(range.low, range.high);
    // Grid lines at the stored spacing, widened until every line's label has room.
    const int lines = std::max(2, int(plotHeight / (metrics.height() * 2)));
    axisY->setTickType(QValueAxis::TicksDynamic);
    axisY->setTickAnchor(range.low);
    axisY->setTickInterval(valueAxisStep(range, style.settings.yInc, lines));
    axisY->setLabelFormat(QStringLiteral("%g"));
    chart.addAxis(axisX, Qt::AlignBottom);
    chart.addAxis(axisY, Qt::AlignLeft);

    const int count = seriesCount;
    if (style.bars) {
        auto *bars = new QBarSeries(&chart);
        // The 0.8 matches the 80% slot share assumed for barWidth above.
        bars->setBarWidth(0.8);
        for (int s = 0; s < count; ++s) {
            const ChartSeries &series = data.series.at(s);
            auto *set = new QBarSet(series.name, bars);
            for (const double value : series.values)
                *set << value;
            const QColor colour = style.settings.seriesColour(s, count);
            if (style.threeD) {
                QLinearGradient gradient(0, 0, 1, 0);
                // ObjectMode makes 0 … 1 span each bar's own width, so every bar is shaded from
                // light on the left to dark on the right.
                gradient.setCoordinateMode(QGradient::ObjectMode);
                gradient.setColorAt(0, colour.lighter(160));
                gradient.setColorAt(1, colour.darker(130));
                set->setBrush(gradient);
            } else {
                set->setColor(colour);
            }
            set->setLabelColor(Qt::black);
            if (clicked) {
                // The lambda holds its own copy of the labels; labels.value() gives empty text for
                // an index out of range.
                QObject::connect(set, &QBarSet::clicked, &chart, [clicked, set, labels = data.labels](int index) {
                    clicked(set->label(), labels.value(index), set->at(index));
                });
            }
            bars->append(set);
        }
        bars->setLabelsVisible(barLabels);
        bars->setLabelsAngle(-90);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        chart.addSeries(bars);
        bars->attachAxis(axisX);
        bars->attachAxis(axisY);
    } else {
        // Value marks only where they do not run into another series' marks.
        const double labelGap = metrics.height() * (range.high - range.low) / plotHeight;
        const QList<QList<bool>> labelled = labelledPoints(data, labelGap);
        for (int s = 0; s < count; ++s) {
            const ChartSeries &series = data.series.at(s);
            auto *line = new QLineSeries(&chart);
            line->setName(series.name);
            for (int i = 0; i < series.values.size(); ++i)
                line->append(i, series.values.at(i));
            QPen pen(style.settings.seriesColour(s, count));
            // The last series is drawn thicker, 5 against 3.
            pen.setWidth(s == count - 1 ? 5 : 3);
            line->setPen(pen);
            // Square point markers in the series' colour.
            QImage marker(7, 7, QImage::Format_ARGB32);
            marker.fill(pen.color());
            line->setLightMarker(marker);
            line->setMarkerSize(7);
            line->setPointLabelsVisible(true);
            // Point labels are switched on for the whole series above, then hidden one by one
            // wherever labelledPoints gave false.
            for (int i = 0; i < series.values.size(); ++i)
                if (!labelled.value(s).value(i))
                    line->setPointConfiguration(i, QXYSeries::PointConfiguration::LabelVisibility, false);
            line->setPointLabelsFormat(QStringLiteral("@yPoint"));
            line->setPointLabelsClipping(false);
            chart.addSeries(line);
            line->attachAxis(axisX);
            line->attachAxis(axisY);
            if (clicked) {
                QObject::connect(
                    line, &QLineSeries::clicked, &chart, [clicked, line, labels = data.labels](const QPointF &point) {
                        // The click is rounded to the nearest category; the stored y is reported
                        // when that index lies on the line, otherwise the clicked y.
                        const int index = qRound(point.x());
                        const double value = index >= 0 && index < line->count() ? line->at(index).y() : point.y();
                        clicked(line->name(), labels.value(index), value);
                    });
            }
        }
    }
    // The shape is set on each existing marker as well, so every legend marker is a rectangle.
    for (QLegendMarker *marker : chart.legend()->markers())
        marker->setShape(QLegend::MarkerShapeRectangle);
}

void showChartPointPopup(QWidget *parent, const QString &series, const QString &label, double value)
{
    // As a Qt::Popup it closes on a click elsewhere, and WA_DeleteOnClose frees it then.
    auto *popup = new QFrame(parent, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(popup);
    layout->addWidget(new QLabel(series, popup));
    layout->addWidget(new QLabel(label, popup));
    layout->addWidget(new QLabel(QString::number(value), popup));
    popup->move(QCursor::pos());
    popup->show();
}

bool saveChartPicture(QChartView &view, const QString &path)
{
    // Print resolution: an A4 landscape page at 300 dpi.
    const QSize pixels(3508, 2480);
    // A "pdf" suffix in any case writes a one-page PDF; any other suffix gets PNG data.
    if (QFileInfo(path).suffix().compare(u"pdf"_s, Qt::CaseInsensitive) == 0) {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setResolution(300);
        writer.setTitle(view.chart()->title());
        QPainter painter(&writer);
        if (!painter.isActive())
            return false;
        // The view is scaled to fill the whole page.
        view.render(&painter, QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())));
        // end() reports whether the document was finished.
        return painter.end();
    }
    QImage image(pixels, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // 11811 dots per metre is 300 dpi, recorded in the saved PNG.
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        view.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    return image.save(path, "PNG");
}

} // namespace quorvel
