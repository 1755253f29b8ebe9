/*
 * Helpers shared by the result grids: adding columns while keeping the shading list in step,
 * bounds-checked cell reads, laying the header out over band rows and the caption row, and number
 * texts that leave zero blank.
 */
#include "resultgrid.h"

#include "core/numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace quorvel {

int ResultGrid::addColumn(const QString &caption, double width, bool shade)
{
    // `shaded` grows with every column, so its index always matches the column index.
    shaded << shade;
    return grid.addColumn(caption, width);
}

QString ResultGrid::cell(int row, int column) const
{
    // Rows or columns out of range read as empty text.
    if (row < 0 || row >= grid.rows.size())
        return {};
    const QStringList &cells = grid.rows.at(row);
    return column >= 0 && column < cells.size() ? cells.at(column) : QString();
}

QList<HeaderCell> headerCells(const GridDescription &grid)
{
    QList<HeaderCell> cells;
    const int columnCount = int(grid.columns.size());
    if (columnCount == 0)
        return cells;
    // The caption row sits below all band rows; `covered` records which header cells the bands
    // take.
    const int captionRow = grid.bandRowCount();
    std::vector<std::vector<bool>> covered(size_t(captionRow + 1), std::vector<bool>(size_t(columnCount), false));
    for (const GridDescription::Band &band : grid.bands) {
        // Band positions are clamped into the grid with at least one column and one row, and a
        // band may reach down into the caption row.
        const int first = std::clamp(band.firstColumn, 0, columnCount - 1);
        const int last = std::clamp(band.firstColumn + std::max(band.columnCount, 1) - 1, first, columnCount - 1);
        const int top = std::clamp(band.level, 0, std::max(captionRow - 1, 0));
        const int bottom = std::clamp(band.level + std::max(band.rowSpan, 1) - 1, top, captionRow);
        cells << HeaderCell{band.caption, top, first, bottom - top + 1, last - first + 1};
        for (int row = top; row <= bottom; ++row)
            for (int column = first; column <= last; ++column)
                covered[size_t(row)][size_t(column)] = true;
    }
    // A column whose caption cell no band covers gets a caption reaching up through the uncovered
    // rows above it; with two band rows and none over the column, it spans rows 0 to 2.
    for (int column = 0; column < columnCount; ++column) {
        if (covered[size_t(captionRow)][size_t(column)])
            continue;
        int top = captionRow;
        while (top > 0 && !covered[size_t(top - 1)][size_t(column)])
            --top;
        cells << HeaderCell{grid.columns.at(column).caption, top, column, captionRow - top + 1, 1};
    }
    return cells;
}

QString countText(int value)
{
    return value == 0 ? QString() : QString::number(value);
}

QString scoreText(double value)
{
    const double rounded = RoundHalfUp(value, 2);
    // Rounds half up to two places first, so 0.004 shows empty and 2.50 shows "2.5"; the pattern
    // strips trailing zeros and a bare point, turning "3.00" into "3".
    return rounded == 0 ? QString()
                        : QString::number(rounded, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace quorvel
