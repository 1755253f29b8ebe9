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
    // further in than those computed on insertion. 800 * (201 / 800) falls just short of
    // 201 in floating point; it still counts as 201, so the left edge stays 250.
    EXPECT_EQ(inserted, box);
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

// Every box made from pixels comes back whole from its margins, on frames whose sizes
// make H x margin inexact (the insertion formulas give the same box, the rebuild ones
// the same box moved 2 down and right at the top-left corner).
TEST(BoxGeometry, MarginsGiveBackTheBoxTheyWereMadeFrom)
{
    const TableFrame frames[] = {{200, 3299, 150, 2329}, {177, 1123, 93, 901}, {200, 1198, 100, 898}};
    for (const TableFrame &frame : frames) {
        for (int y = frame.T; y < frame.Bm - 30; y += 7) {
            for (int x = frame.L; x < frame.R - 30; x += 13) {
                const PixelBox box{y, y + 20, x, x + 25};
                const BoxGeometry g = computeBoxGeometry(frame, box);
                ASSERT_EQ(insertionBoxFromMargins(frame, g), box) << frame.T << " " << y << " " << x;
                ASSERT_EQ(rebuildBoxFromMargins(frame, g), (PixelBox{y + 2, y + 20, x + 2, x + 25}));
            }
        }
    }
}
