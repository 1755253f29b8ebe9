#pragma once

#include "results/resultgrid.h"

#include <QFont>
#include <QPainter>
#include <QRectF>

class QPagedPaintDevice;

namespace quorvel {

/// Lays text and tables down A4 pages one after another: keeps the position on the current
/// page, starts a new page when something does not fit, and repeats a table's header on every
/// page it runs onto. Sizes are in millimetres.
class ReportCanvas
{
public:
    explicit ReportCanvas(QPagedPaintDevice &device);
    ~ReportCanvas();

    bool isActive() const { return m_painter.isActive(); }
    bool finish();
    int pageCount() const { return m_pages; }

    /// Page area inside the margins, in millimetres.
    QRectF area() const;
    double remaining() const { return area().bottom() - m_y; }
    void newPage();
    /// Starts a new page unless `mm` is left on this one (a heading with the start of its table).
    void keepRoom(double mm);
    void skip(double mm) { m_y += mm; }

    /// A line of text of `pointSize` (bold when asked), centred or from the left.
    void text(const QString &line, double pointSize, bool bold = false, bool centred = false);
    /// Label/value lines in two columns.
    void fields(const QList<QPair<QString, QString>> &pairs);
    /// A grid as a table with bands; shrinks its font to fit the page width; breaks across pages.
    void table(const ResultGrid &grid);
    /// A box of `heightMm` on the current page (a new page when it does not fit), for a chart.
    QRectF reserve(double heightMm);
    QPainter &painter() { return m_painter; }
    /// The font of the report at a size.
    static QFont font(double pointSize, bool bold = false);

private:
    double toDevice(double mm) const;
    QRectF deviceRect(const QRectF &mm) const;
    void drawCell(const QRectF &mm, const QString &text, double pointSize, bool header, bool shaded,
                  Qt::Alignment alignment);

    QPagedPaintDevice &m_device;
    QPainter m_painter;
    double m_y = 0;
    int m_pages = 1;
};

} // namespace quorvel
