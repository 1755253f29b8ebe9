/*
 * Builds a GridDescription. The band row count follows the deepest band level, and each add helper
 * appends one entry and returns its index.
 */
#include "griddescription.h"

#include <algorithm>

int GridDescription::bandRowCount() const
{
    int count = 0;
    // Levels 0 and 2 give 3 band rows, even when no band sits at level 1.
    for (const Band &band : bands)
        count = std::max(count, band.level + 1);
    return count;
}

int GridDescription::addColumn(const QString &caption, double width)
{
    Column column;
    column.caption = caption;
    column.width = width;
    columns.append(column);
    return static_cast<int>(columns.size()) - 1;
}

int GridDescription::addBand(const QString &caption, int level, int firstColumn, int columnCount, int rowSpan)
{
    bands.append(Band{caption, level, firstColumn, columnCount, rowSpan});
    return static_cast<int>(bands.size()) - 1;
}
