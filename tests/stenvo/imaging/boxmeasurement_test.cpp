/*
 * Checks measureBox on small synthetic pages: whether any ink falls inside the box, whether its
 * one-pixel outline is free of ink, and the ink, largest-blob and widest-blob ratios of the box.
 * The ratios are computed in float and compared as doubles, so each expected value is built with
 * the same float division.
 */
#include "syntheticsheet.h"

#include "imaging/boxmeasurement.h"

#include <gtest/gtest.h>

using namespace stenvo;
using namespace stenvo::testsheets;

namespace {

// A white page with a printed 20 x 20 box (1-pixel outline) at rows and columns 50-69.
GreyImage pageWithPrintedBox()
{
    GreyImage image(200, 200, 255);
    drawFrame(image, 50, 69, 50, 69, 1);
    return image;
}

} // namespace

TEST(BoxMeasurement, OutlineFlagOnAndInsideAPrintedBox)
{
    const GreyImage image = pageWithPrintedBox();

    const BoxMeasurement onBorder = measureBox(image, PixelBox{50, 69, 50, 69});
    EXPECT_FALSE(onBorder.outlineClean);
    EXPECT_TRUE(onBorder.result);
    // The outline of a 20 x 20 box has 4 * 20 - 4 = 76 pixels, and all of them are ink here, out
    // of 400.
    EXPECT_DOUBLE_EQ(onBorder.inkRatio, static_cast<double>(76.0f / 400.0f));
    EXPECT_DOUBLE_EQ(onBorder.largestBlobRatio, 0.0) << "the outline itself is not interior";

    const BoxMeasurement inside = measureBox(image, PixelBox{51, 68, 51, 68});
    EXPECT_TRUE(inside.outlineClean);
    EXPECT_FALSE(inside.result) << "an empty box holds no ink";
    EXPECT_EQ(inside.inkRatio, 0.0);

    // One row too far: the box's top edge lies on the printed line.
    EXPECT_FALSE(measureBox(image, PixelBox{50, 68, 51, 68}).outlineClean);
}

// Blobs are grouped from the box's interior with diagonal neighbours joined, so the single pixel
// at (60, 60) joins the 5 x 5 mark.
TEST(BoxMeasurement, BlobsAreEightConnectedInteriorGroups)
{
    GreyImage image = pageWithPrintedBox();
    fillRect(image, 55, 55, 59, 59); // a 5 x 5 mark
    image.at(60, 60) = 0;            // touches the mark diagonally
    fillRect(image, 62, 53, 67, 53); // a separate stroke 6 wide
    const BoxMeasurement m = measureBox(image, PixelBox{51, 68, 51, 68});
    ASSERT_TRUE(m.result);
    EXPECT_TRUE(m.outlineClean);
    const float area = 18.0f * 18.0f;
    // The interior is 18 x 18 = 324 pixels; ink is 25 + 1 + 6 = 32, and the largest blob is the
    // mark plus its diagonal pixel, 26.
    EXPECT_DOUBLE_EQ(m.inkRatio, static_cast<double>(32.0f / area));
    EXPECT_DOUBLE_EQ(m.largestBlobRatio, static_cast<double>(26.0f / area));
    EXPECT_DOUBLE_EQ(m.widestBlobRatio, 6.0 / 18.0);
    // PixelBox is top, bottom, left, right: row 53 comes from the stroke, row 60 and column 55
    // from the mark, and column 67 from the stroke's end.
    EXPECT_EQ(m.inkBounds, (PixelBox{53, 60, 55, 67}));
}

TEST(BoxMeasurement, ThinBoxesHaveNoBlobs)
{
    GreyImage image(50, 50, 255);
    fillRect(image, 10, 20, 30, 21); // a two-row stroke
    for (int rows : {1, 2}) {
        SCOPED_TRACE(rows);
        // One or two rows leave the box no interior, so ink is counted but no blob can form.
        const BoxMeasurement m = measureBox(image, PixelBox{20, 20 + rows - 1, 5, 35});
        ASSERT_TRUE(m.result);
        EXPECT_GT(m.inkRatio, 0.0);
        EXPECT_EQ(m.largestBlobRatio, 0.0);
        EXPECT_EQ(m.widestBlobRatio, 0.0);
    }
    // A box only two columns wide has no interior either.
    const BoxMeasurement narrow = measureBox(image, PixelBox{15, 25, 20, 21});
    ASSERT_TRUE(narrow.result);
    EXPECT_EQ(narrow.largestBlobRatio, 0.0);
}

TEST(BoxMeasurement, DegenerateAndOutsideBoxes)
{
    GreyImage image(40, 40, 255);
    fillRect(image, 0, 0, 39, 39, 0);
    EXPECT_FALSE(measureBox(image, PixelBox{20, 10, 5, 15}).result) << "bottom above top";

    // A box reaching past the image counts only what lies on it.
    const BoxMeasurement past = measureBox(image, PixelBox{30, 49, 30, 49});
    ASSERT_TRUE(past.result);
    // Only the 10 x 10 corner from rows and columns 30 to 39 lies on the image, but the ratio
    // divides by the full 20 x 20 area.
    EXPECT_DOUBLE_EQ(past.inkRatio, static_cast<double>(100.0f / 400.0f));
    EXPECT_FALSE(past.outlineClean);

    // A box entirely off the image finds no ink, and its outline, touching no pixel, stays clean.
    const BoxMeasurement away = measureBox(image, PixelBox{-1000000, -999000, 2000000000, 2100000000});
    EXPECT_FALSE(away.result);
    EXPECT_TRUE(away.outlineClean);
}
