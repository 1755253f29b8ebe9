#include "core/office/sheetcells.h"

#include <gtest/gtest.h>

// Shared strings are read after the cells that use them; only the entries that
// kept cells need (or that may widen the used range) are kept.
TEST(SheetCells, KeepsOnlyTheSharedStringsThatMatter)
{
    SheetCells cells;
    cells.setLimits(2, 2);
    cells.addSharedReference(1, 1, 5);
    cells.addText(1, 2, u"直接");
    cells.addSharedReference(2, 2, 7);
    cells.addSharedReference(2, 1, 40); // no such entry: an empty cell
    cells.addSharedReference(9, 1, 8);  // beyond the limits, entry empty: no effect
    cells.addSharedReference(5, 6, 5);  // beyond the limits, entry not empty: widens the range
    cells.addSharedReference(1, 2, 9);  // a later entry for a cell wins
    EXPECT_EQ(cells.neededSharedStrings(), (std::vector<std::uint32_t>{5, 7, 8, 9, 40}));
    for (std::uint32_t index = 0; index < 12; ++index)
        cells.setSharedString(index, index == 8 ? QString() : QStringLiteral("串%1").arg(index));
    cells.finish();
    EXPECT_EQ(cells.rowCount(), 5);
    EXPECT_EQ(cells.columnCount(), 6);
    EXPECT_EQ(cells.text(1, 1), QStringLiteral("串5"));
    EXPECT_EQ(cells.text(1, 2), QStringLiteral("串9"));
    EXPECT_EQ(cells.text(2, 2), QStringLiteral("串7"));
    EXPECT_EQ(cells.text(2, 1), QString());
    EXPECT_EQ(cells.text(5, 6), QString());
}
