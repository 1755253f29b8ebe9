/*
 * Lays out a report page by page on a paged paint device. It keeps a vertical cursor m_y in
 * millimetres inside a 12 mm margin and converts to device units only when painting. Each drawing
 * call (text, fields, table, reserve) checks the room left and starts a new page first when
 * needed, so callers add content in reading order and never break pages themselves. finish returns
 * the painter's end result; otherwise the destructor ends the painter.
 */
#include "reportcanvas.h"

#include "core/office/gridexporter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>

#include <algorithm>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

constexpr double kMargin = 12;
constexpr double kRowHeight = 6;

// Points to millimetres.
double pointsToMm(double points)
{
    // A point is 1/72 inch, so 12 pt is about 4.23 mm.
    return points * 25.4 / 72.0;
}

} // namespace

ReportCanvas::ReportCanvas(QPagedPaintDevice &device)
    : m_device(device)
    , m_painter(&device)
{
    m_y = area().top();
}

ReportCanvas::~ReportCanvas()
{
    // Ends the painter only when finish has not already ended it.
    if (m_painter.isActive())
        m_painter.end();
}

bool ReportCanvas::finish()
{
    return m_painter.end();
}

QFont ReportCanvas::font(double pointSize, bool bold)
{
    QFont f;
    // Families are tried in order, so the first one installed draws the Chinese text.
    f.setFamilies({u"WenQuanYi Micro Hei"_s, u"Noto Sans CJK SC"_s, u"Microsoft YaHei"_s, u"SimSun"_s});
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QRectF ReportCanvas::area() const
{
    const QSizeF page = m_device.pageLayout().fullRectPoints().size();
    // The page size in points is turned into millimetres less both margins; landscape A4 (297 ×
    // 210 mm) gives a 273 × 186 mm area.
    return QRectF(kMargin, kMargin, pointsToMm(page.width()) - 2 * kMargin, pointsToMm(page.height()) - 2 * kMargin);
}

double ReportCanvas::toDevice(double mm) const
{
    // Millimetres to device pixels; at 300 dpi, 10 mm is about 118 pixels.
    return mm / 25.4 * m_device.logicalDpiX();
}

QRectF ReportCanvas::deviceRect(const QRectF &mm) const
{
    return QRectF(toDevice(mm.x()), toDevice(mm.y()), toDevice(mm.width()), toDevice(mm.height()));
}

void ReportCanvas::newPage()
{
    m_device.newPage();
    ++m_pages;
    m_y = area().top();
}

void ReportCanvas::keepRoom(double mm)
{
    if (remaining() < mm)
        newPage();
}

void ReportCanvas::text(const QString &line, double pointSize, bool bold, bool centred)
{
    // A line takes 1.6 times the font size, so 14 pt needs about 7.9 mm.
    const double height = pointsToMm(pointSize) * 1.6;
    if (remaining() < height)
        newPage();
    m_painter.setFont(font(pointSize, bold));
    m_painter.setPen(Qt::black);
    const QRectF box(area().left(), m_y, area().width(), height);
    m_painter.drawText(deviceRect(box), int(centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter)), line);
    m_y += height;
}

void ReportCanvas::fields(const QList<QPair<QString, QString>> &pairs)
{
    // Labels get 32 mm and values the rest of the width, with 7 mm per row.
    const double labelWidth = 32;
    for (const auto &[label, value] : pairs) {
        if (remaining() < kRowHeight + 1)
            newPage();
        m_painter.setFont(font(10.5, true));
        m_painter.drawText(deviceRect(QRectF(area().left(), m_y, labelWidth, kRowHeight + 1)),
                           int(Qt::AlignLeft | Qt::AlignVCenter), label + u"："_s);
        m_painter.setFont(font(10.5));
        m_painter.drawText(
            deviceRect(QRectF(area().left() + labelWidth, m_y, area().width() - labelWidth, kRowHeight + 1)),
            int(Qt::AlignLeft | Qt::AlignVCenter), value);
        m_y += kRowHeight + 1;
    }
}

void ReportCanvas::drawCell(const QRectF &mm, const QString &text, double pointSize, bool header, bool shaded,
                            Qt::Alignment alignment)
{
    const QRectF rect = deviceRect(mm);
    if (header)
        m_painter.fillRect(rect, QColor(0xDD, 0xE4, 0xEE));
    else if (shaded)
        m_painter.fillRect(rect, QColor(0xF0, 0xF4, 0xFA));
    m_painter.setPen(QPen(QColor(0x60, 0x60, 0x60), toDevice(0.15)));
    m_painter.drawRect(rect);
    if (text.isEmpty())
        return;
    m_painter.setPen(Qt::black);
    m_painter.setFont(font(pointSize, header));
    const double pad = toDevice(0.6);
    // Text is inset 0.6 mm on each side and wraps inside the cell.
    m_painter.drawText(rect.adjusted(pad, 0, -pad, 0), int(alignment) | Qt::TextWordWrap, text);
}

void ReportCanvas::table(const ResultGrid &grid)
{
    const int columns = grid.columnCount();
    if (columns == 0)
        return;
    // Natural widths from the texts at 9 points, then one scale for the whole table to fit.
    double pointSize = 9;
    const QFontMetricsF metrics(font(pointSize), &m_device);
    const double mmPerDevice = 25.4 / m_device.logicalDpiX();
    QList<double> widths(columns, 0);
    for (int c = 0; c < columns; ++c) {
        double width = 0;
        // Only the first 200 rows are measured, which bounds the cost on long tables.
        for (int r = 0; r < std::min(grid.rowCount(), 200); ++r)
            width = std::max(width, metrics.horizontalAdvance(grid.cell(r, c)) * mmPerDevice);
        width =
            std::max(width, std::min(metrics.horizontalAdvance(grid.grid.columns.at(c).caption) * mmPerDevice, 24.0));
        widths[c] = width + 2.5;
    }
    double total = 0;
    for (const double w : widths)
        total += w;
    // Tables only shrink: 300 mm of natural width on a 273 mm area scales by 0.91, and the font
    // drops to about 8.19 pt, but never below 4.5 pt.
    if (total > area().width()) {
        const double scale = area().width() / total;
        for (double &w : widths)
            w *= scale;
        pointSize = std::max(4.5, pointSize * scale);
    }
    QList<double> left(columns + 1, area().left());
    for (int c = 0; c < columns; ++c)
        left[c + 1] = left[c] + widths[c];

    const QList<HeaderCell> header = headerCells(grid.grid);
    // One header line for each band row, plus the caption row.
    const int headerRows = grid.grid.bandRowCount() + 1;
    const double headerLine = std::max(kRowHeight, pointsToMm(pointSize) * 2.2);
    const double rowHeight = std::max(4.2, pointsToMm(pointSize) * 1.9);
    const auto drawHeader = [&] {
        for (const HeaderCell &cell : header) {
            const QRectF box(left[cell.column], m_y + cell.row * headerLine,
                             left[cell.column + cell.columnSpan] - left[cell.column], cell.rowSpan * headerLine);
            drawCell(box, cell.text, pointSize, true, false, Qt::AlignCenter);
        }
        m_y += headerRows * headerLine;
    };
    // The header and two rows must fit, so a header never ends a page alone.
    if (remaining() < headerRows * headerLine + rowHeight * 2)
        newPage();
    drawHeader();
    for (int r = 0; r < grid.rowCount(); ++r) {
        if (remaining() < rowHeight) {
            // The header is redrawn at the top of each continued page.
            newPage();
            drawHeader();
        }
        for (int c = 0; c < columns; ++c) {
            const QString text = grid.cell(r, c);
            double number = 0;
            // Columns 0 and 1 are always left-aligned; from column 2 on, text that reads as a
            // number is right-aligned.
            const Qt::Alignment alignment = c >= 2 && GridExporter::readsAsNumber(text, &number)
                                                ? Qt::AlignRight | Qt::AlignVCenter
                                                : Qt::AlignLeft | Qt::AlignVCenter;
            // shaded.value gives false for a column beyond the shading list.
            drawCell(QRectF(left[c], m_y, widths[c], rowHeight), text, pointSize, false, grid.shaded.value(c),
                     alignment);
        }
        m_y += rowHeight;
    }
    m_y += 4;
}

QRectF ReportCanvas::reserve(double heightMm)
{
    if (remaining() < heightMm)
        newPage();
    // The height is capped at the page area, so a request taller than a page fills one page. The
    // box comes back in device units for chart drawing.
    const QRectF box(area().left(), m_y, area().width(), std::min(heightMm, area().height()));
    m_y += box.height();
    return deviceRect(box);
}

} // namespace quorvel
