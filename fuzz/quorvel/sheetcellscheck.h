#pragma once

#include "sheetcells.h"

#include <cstdlib>

// What every reader must leave behind, whatever the input: a used range that
// covers the cells kept, and nothing kept beyond the limits.
inline void checkSheetCells(const SheetCells &cells, int maxRows, int maxColumns)
{
    if (cells.rowCount() < 0 || cells.columnCount() < 0)
        std::abort();
    const int rows = std::min(cells.rowCount(), maxRows + 1);
    const int columns = std::min(cells.columnCount(), maxColumns + 1);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const QString text = cells.text(row, column);
            if (!text.isEmpty() && (row > maxRows || column > maxColumns))
                std::abort();
        }
    }
    if (!cells.text(cells.rowCount() + 1, 1).isEmpty() || !cells.text(1, cells.columnCount() + 1).isEmpty())
        std::abort();
}
