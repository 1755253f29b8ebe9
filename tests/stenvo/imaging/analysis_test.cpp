#include "syntheticsheet.h"

#include "imaging/bandfilter.h"
#include "imaging/edgerunremoval.h"
#include "imaging/framedetector.h"
#include "imaging/houghtransform.h"
#include "imaging/straightener.h"
#include "imaging/tilebinarizer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stenvo;
using namespace stenvo::testsheets;

namespace {

bool anyInk(const GreyImage &image, int x1, int y1, int x2, int y2)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (image.at(x, y) != 255)
                return true;
    return false;
}

} // namespace

TEST(EdgeRunRemoval, RemovesRunsStartingAtTheBorderOnly)
{
    struct Case
    {
        const char *what;
        int x1, y1, x2, y2;
        bool removed;
    };
    const Case cases[] = {
        {"row run starting in column 3", 3, 10, 8, 10, true},
        {"row run starting in column 0", 0, 12, 4, 12, true},
        {"row run starting in column 7", 7, 10, 9, 10, false},
        {"row run across the whole row", 0, 14, 29, 14, false},
        {"row run ending in the last 6 columns", 20, 10, 27, 10, true},
        {"row run ending 7 columns from the right", 18, 10, 22, 10, false},
        {"column run in the 7 bottom rows", 15, 25, 15, 28, true},
        {"column run ending 8 rows from the bottom", 15, 18, 15, 22, false},
        {"column run in the 6 top rows", 15, 2, 15, 5, true},
        {"column run starting in row 6", 15, 6, 15, 8, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GreyImage image(30, 30, 255);
        fillRect(image, c.x1, c.y1, c.x2, c.y2, 90); // any value but 255 is ink
        removeEdgeRuns(image);
        EXPECT_EQ(!anyInk(image, c.x1, c.y1, c.x2, c.y2), c.removed);
    }
}

TEST(BandFilter, JudgesBandsByTheirSpan)
{
    struct Case
    {
        int minSpan;
        int rows;
        bool kept;
    };
    for (const Case c : {Case{101, 100, false}, Case{101, 101, true}, Case{50, 49, false}, Case{50, 50, true}}) {
        SCOPED_TRACE(::testing::Message() << c.minSpan << " / " << c.rows);
        GreyImage image(40, 300, 255);
        fillRect(image, 5, 100, 5, 100 + c.rows - 1);
        const BandFilterResult r = applyBandFilter(image, BandScan::RowsBottomUp, c.minSpan);
        EXPECT_EQ(r.kept, c.kept ? 1 : 0);
        EXPECT_EQ(anyInk(image, 0, 0, 39, 299), c.kept) << "a short band is painted white";
        // Counted from the bottom: rows 100 … 100 + n - 1 from the top.
        EXPECT_EQ(r.lastJudged.first, 300 - 1 - (100 + c.rows - 1));
        EXPECT_EQ(r.lastJudged.last, 300 - 1 - 100);
    }
}

TEST(BandFilter, OpenBandAtTheEndIsNeitherJudgedNorPainted)
{
    GreyImage image(40, 100, 255);
    fillRect(image, 5, 0, 5, 9);   // touches the top row: still open when a bottom-up scan ends
    fillRect(image, 5, 50, 5, 52); // short band
    const BandFilterResult r = applyBandFilter(image, BandScan::RowsBottomUp, 50);
    EXPECT_EQ(r.kept, 0);
    EXPECT_TRUE(anyInk(image, 0, 0, 39, 9));
    EXPECT_FALSE(anyInk(image, 0, 50, 39, 52));
    EXPECT_EQ(r.lastJudged.first, 100 - 1 - 52);
}

TEST(BandFilter, HalfRowFilterPaintsTheWholeRowAndReportsBandsInScanOrder)
{
    GreyImage image(40, 300, 255);
    fillRect(image, 2, 10, 2, 20);   // short band, left half
    fillRect(image, 30, 10, 35, 20); // same rows, right half
    fillRect(image, 2, 50, 2, 150);  // long band
    fillRect(image, 2, 160, 2, 260); // long band, lower in the picture
    BandFilterResult r = applyBandFilter(image, BandScan::RowsBottomUp, 50, RowPart::LeftHalf);
    EXPECT_EQ(r.kept, 2);
    EXPECT_FALSE(anyInk(image, 0, 10, 39, 20));
    EXPECT_EQ(r.lastKept.first, 300 - 1 - 150) << "the topmost band is kept last from the bottom";

    GreyImage columns(300, 40, 255);
    fillRect(columns, 10, 5, 80, 5);
    fillRect(columns, 100, 5, 200, 5);
    r = applyBandFilter(columns, BandScan::ColumnsRightToLeft, 50);
    EXPECT_EQ(r.kept, 2);
    EXPECT_EQ(r.lastKept.first, 300 - 1 - 80) << "counted from the right";
    EXPECT_EQ(r.lastKept.last, 300 - 1 - 10);
}

TEST(TileBinarizer, ThresholdConvergesBetweenTheTwoMeans)
{
    int histogram[256] = {};
    histogram[30] = 100;
    histogram[200] = 100;
    histogram[250] = 1;
    // 140 -> (30 + 200) / 2 = 115 -> 115.
    EXPECT_EQ(tileThreshold(histogram, 30, 250), 115);

    int dark[256] = {};
    dark[0] = 10;
    dark[1] = 10;
    EXPECT_EQ(tileThreshold(dark, 0, 1), 0) << "a start at 0 runs no round";
}

TEST(TileBinarizer, TilesAreLaidFromTheBottomAndJudgedByContrastAndBlackness)
{
    // 150 rows: the top 50 are solid black. Tiles from the bottom put them in a tile
    // of their own, which comes out all black and is therefore painted white.
    GreyImage image(100, 150, 220);
    fillRect(image, 0, 0, 99, 49, 0);
    fillRect(image, 40, 90, 60, 92, 10); // a stroke in the lower tile
    image.at(99, 149) = 225;
    binarizeTiles(image);
    EXPECT_FALSE(anyInk(image, 0, 0, 99, 49));
    EXPECT_EQ(image.at(50, 91), 0);
    EXPECT_EQ(image.at(10, 120), 255);
    for (std::uint8_t v : image.pixels)
        ASSERT_TRUE(v == 0 || v == 255) << "top row and right column are binarised too";

    GreyImage faint(100, 100, 250);
    fillRect(faint, 10, 10, 60, 12, 160); // 160 / 250 >= 0.6: low contrast
    binarizeTiles(faint);
    EXPECT_FALSE(anyInk(faint, 0, 0, 99, 99));
}

TEST(FrameDetection, FindsTheOuterEdgesOfAStraightTable)
{
    GreyImage image(600, 800, 255);
    drawFrame(image, 120, 700, 80, 520, 3);
    fillRect(image, 80, 400, 520, 401); // an inner line
    fillRect(image, 200, 50, 260, 60);  // a title, too short to be kept
    const FrameDetection d = detectFrame(image);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.frame, (TableFrame{120, 700, 80, 520}));
    EXPECT_FALSE(anyInk(image, 200, 50, 260, 60));

    SheetLayout layout;
    layout.specks = false;
    GreyImage sheet = drawSheet(layout);
    for (auto &v : sheet.pixels)
        v = v < 128 ? 0 : 255;
    const FrameDetection s = detectFrame(sheet);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.frame, (TableFrame{layout.top, layout.bottom, layout.left, layout.right}));
}

TEST(FrameDetection, NoFrameBelow101RowsOrColumns)
{
    struct Case
    {
        int rows;
        int columns;
        bool found;
    };
    for (const Case c : {Case{100, 300, false}, Case{101, 300, true}, Case{300, 100, false}, Case{300, 101, true}}) {
        SCOPED_TRACE(::testing::Message() << c.rows << " x " << c.columns);
        GreyImage image(500, 500, 255);
        drawFrame(image, 100, 100 + c.rows - 1, 50, 50 + c.columns - 1, 2);
        const FrameDetection d = detectFrame(image);
        EXPECT_EQ(d.ok, c.found);
        if (c.found) {
            EXPECT_EQ(d.frame.T, 100);
            EXPECT_EQ(d.frame.Bm, 100 + c.rows - 1);
            EXPECT_EQ(d.frame.L, 50);
            // The right edge is read on rows mirrored from the bottom (see below): on
            // a short table the winning line's slight slant can move it by one pixel.
            EXPECT_NEAR(d.frame.R, 50 + c.columns - 1, 1);
        }
    }
    GreyImage blank(300, 300, 255);
    EXPECT_FALSE(detectFrame(blank).ok);
}

// The right edge is solved on the remembered row band, whose rows count from the
// bottom, used as rows from the top. On a table in the upper half of the picture
// with a slightly slanted right edge, R is therefore read on the edge's line well
// below the table, not on the table's own rows.
TEST(FrameDetection, RightEdgeIsReadOnTheRowBandCountedFromTheBottom)
{
    const int width = 800, height = 1000;
    const int top = 100, bottom = 599;
    auto edgeX = [&](int y) { return 600 + static_cast<int>(std::lround((y - top) * 0.02)); };
    GreyImage image(width, height, 255);
    for (int y = top; y <= bottom; ++y) {
        fillRect(image, edgeX(y), y, edgeX(y) + 2, y); // slanted right edge, 3 pixels
        fillRect(image, 100, y, 102, y);               // left edge
    }
    for (int y : {top, top + 1, top + 2, bottom - 2, bottom - 1, bottom})
        fillRect(image, 100, y, edgeX(y) + 2, y);

    const FrameDetection d = detectFrame(image);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.rowBand.first, height - 1 - bottom);
    EXPECT_EQ(d.rowBand.last, height - 1 - top);
    EXPECT_EQ(d.frame.T, top);
    EXPECT_EQ(d.frame.Bm, bottom);
    EXPECT_EQ(d.frame.L, 100);

    // Last of the rows g, g + 8, … < h, taken as a row from the top.
    int lastRow = d.rowBand.first;
    while (lastRow + 8 < d.rowBand.last)
        lastRow += 8;
    const double onLineThere = 602 + (lastRow - top) * 0.02;                // about 618
    const double onTableRows = 602 + ((height - 1 - lastRow) - top) * 0.02; // about 604
    EXPECT_NEAR(d.frame.R, onLineThere, 1.5);
    EXPECT_GT(d.frame.R - onTableRows, 10.0);
}

TEST(Straightening, MeasuresTheSkewOfATurnedScan)
{
    for (double degrees : {0.0, 1.0, -1.0}) {
        SCOPED_TRACE(degrees);
        SheetLayout layout;
        layout.degrees = degrees;
        GreyImage sheet = drawSheet(layout);
        const std::optional<double> skew = measureSkew(sheet);
        ASSERT_TRUE(skew);
        // Each edge line is found to 0.05 degrees; ties favour the smaller angle index.
        EXPECT_NEAR(*skew, degrees, 0.06);
        // The image is left binarised and cleaned: the title and the specks are gone.
        for (std::uint8_t v : sheet.pixels)
            ASSERT_TRUE(v == 0 || v == 255);
    }
}

TEST(Straightening, BlankOrTinyPicturesFail)
{
    GreyImage blank(400, 400, 240);
    EXPECT_FALSE(measureSkew(blank));
    GreyImage tiny(400, 400, 240);
    drawFrame(tiny, 100, 140, 100, 300, 2); // 41 rows: below the 50-row minimum
    EXPECT_FALSE(measureSkew(tiny));
}

// Flat grey print on pure white leaves nothing between ink and paper: the threshold keeps the
// grey, with or without black beside it. Pure black on pure white splits as before.
TEST(TileBinarizer, GreyPrintOnPureWhiteStaysInk)
{
    int twoLevels[256] = {};
    twoLevels[70] = 300;
    twoLevels[255] = 9700;
    EXPECT_EQ(tileThreshold(twoLevels, 70, 255), 162) << "(70 + 255) / 2, kept";

    int threeLevels[256] = {};
    threeLevels[0] = 100;
    threeLevels[70] = 300;
    threeLevels[255] = 9600;
    // 127 -> ((0*100 + 70*300) / 400 = 52 + 255) / 2 = 153 -> stays.
    EXPECT_EQ(tileThreshold(threeLevels, 0, 255), 153);

    int blackOnWhite[256] = {};
    blackOnWhite[0] = 500;
    blackOnWhite[255] = 9500;
    const int t = tileThreshold(blackOnWhite, 0, 255);
    EXPECT_GE(t, 0);
    EXPECT_LT(t, 255);

    GreyImage image(100, 100, 255);
    fillRect(image, 10, 10, 60, 11, 70);
    binarizeTiles(image);
    EXPECT_EQ(image.at(30, 10), 0) << "the grey line is ink";
    EXPECT_EQ(image.at(30, 50), 255);
}
