#pragma once

#include "core/office/griddescription.h"

#include <QList>
#include <QString>

namespace quorvel {

/// What a result page's grid shows, ready for the page's view, the "导出Excel" export and the
/// printed report: the description the grid exporter writes, plus which columns are shaded.
struct ResultGrid
{
    GridDescription grid;
    QList<bool> shaded; // one per column

    int addColumn(const QString &caption, double width = 0, bool shade = false);
    int columnCount() const { return int(grid.columns.size()); }
    int rowCount() const { return int(grid.rows.size()); }
    QString cell(int row, int column) const;
};

/// One cell of the header as laid out over the band rows and the caption row: a band, or a
/// column's caption reaching up through the band rows that no band covers above it.
struct HeaderCell
{
    QString text;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

/// The header cells of a grid, bands first; the header has bandRowCount() + 1 rows.
QList<HeaderCell> headerCells(const GridDescription &grid);

/// Shown text of a count: empty for 0.
QString countText(int value);
/// Shown text of a score (two decimals at most, no trailing zeros): empty for 0.
QString scoreText(double value);

} // namespace quorvel
