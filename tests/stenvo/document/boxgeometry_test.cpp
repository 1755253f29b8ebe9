#include "boxgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace stenvo;

TEST(BoxGeometry, RatiosFollowTheFrame)
{
    const TableFrame frame{100, 1099, 50, 849}; // H = 1000, W = 800
    const PixelBox box{300, 325, 250, 275};
    const BoxGeometry g = computeBoxGeometry(frame, box);
    EXPECT_DOUBLE_EQ(g.rightOffset, (849.0 - 250) / 800);
    EXPECT_DOUBLE_EQ(g.bottomOffset, (1099.0 - 300) / 1000);
    EXPECT_DOUBLE_EQ(g.widthRatio, 25.0 / 800);
    EXPECT_DOUBLE_EQ(g.heightRatio, 25.0 / 1000);
    EXPECT_DOUBLE_EQ(g.topMargin, 201.0 / 1000);
    EXPECT_DOUBLE_EQ(g.bottomMargin, 775.0 / 1000);
    EXPECT_DOUBLE_EQ(g.leftMargin, 201.0 / 800);
    EXPECT_DOUBLE_EQ(g.rightMargin, 575.0 / 800);
    EXPECT_EQ(g.pixelBox(), box);
}

TEST(BoxGeometry, ReconstructionsDifferOnlyInTopAndLeft)
{
    const TableFrame frame{100, 1099, 50, 849};
    const PixelBox box{300, 325, 250, 275};
    const BoxGeometry g = computeBoxGeometry(frame, box);
    const PixelBox inserted = insertionBoxFromMargins(frame, g);
    const PixelBox rebuilt = rebuildBoxFromMargins(frame, g);
    // Bottom and right come back exactly; top and left of a reload lie 2 pixels
    // further in than those computed on insertion (here 300 = y1 comes back exactly,
    // while 800 * (201 / 800) falls just short of 201 and truncates to 249).
    EXPECT_EQ(inserted, (PixelBox{300, 325, 249, 275}));
    EXPECT_EQ(rebuilt.top - inserted.top, 2);
    EXPECT_EQ(rebuilt.left - inserted.left, 2);
    EXPECT_EQ(rebuilt.bottom, inserted.bottom);
    EXPECT_EQ(rebuilt.right, inserted.right);
}

TEST(BoxGeometry, TruncationIsTowardZeroAndSafeOnHostileValues)
{
    EXPECT_EQ(truncToInt(2.9), 2);
    EXPECT_EQ(truncToInt(-2.9), -2);
    EXPECT_EQ(truncToInt(std::nan("")), 0);
    EXPECT_EQ(truncToInt(1e300), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(truncToInt(-std::numeric_limits<double>::infinity()), std::numeric_limits<std::int32_t>::min());

    BoxGeometry hostile;
    hostile.topMargin = std::numeric_limits<double>::infinity();
    hostile.leftMargin = std::nan("");
    const PixelBox box = rebuildBoxFromMargins(TableFrame{0, 99, 0, 99}, hostile);
    EXPECT_EQ(box.top, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(box.left, 0);
}
