/*
 * Horizontal header that paints its own merged cells, one line height per header row. setLayout
 * keeps a copy of the grid's columns and bands, and paintEvent lays the cells out with headerCells
 * against the current section positions and sizes, so scrolling and resizing move them with the
 * columns.
 */
#include "bandedheaderview.h"

#include "results/resultgrid.h"

#include <QPainter>

namespace quorvel {

BandedHeaderView::BandedHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void BandedHeaderView::setLayout(const GridDescription &grid)
{
    m_grid = grid;
    // Only the layout is used, so the rows are dropped from the copy.
    m_grid.rows.clear();
    updateGeometry();
    viewport()->update();
}

int BandedHeaderView::lineHeight() const
{
    return fontMetrics().height() + 8;
}

QSize BandedHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // The header has one line per band row plus the caption row.
    size.setHeight(lineHeight() * (m_grid.bandRowCount() + 1));
    return size;
}

void BandedHeaderView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int line = lineHeight();
    const QColor background = palette().color(QPalette::Button);
    const QColor border = palette().color(QPalette::Mid);
    painter.fillRect(viewport()->rect(), background);
    for (const HeaderCell &cell : headerCells(m_grid)) {
        // Cells starting past the model's sections are skipped, and spans are cut off at the last
        // section.
        if (cell.column >= count())
            continue;
        const int left = sectionViewportPosition(cell.column);
        int width = 0;
        for (int c = cell.column; c < cell.column + cell.columnSpan && c < count(); ++c)
            width += isSectionHidden(c) ? 0 : sectionSize(c);
        if (width <= 0)
            continue;
        const QRect rect(left, cell.row * line, width, cell.rowSpan * line);
        painter.setPen(border);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap, cell.text);
    }
}

} // namespace quorvel
