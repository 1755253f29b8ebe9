#include "editorfixture.h"
#include "sheetrenderer.h"
#include "statustext.h"
#include "trackergeometry.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace stenvo;
using namespace stenvo::testing;

TEST_F(EditorTest, SelectingOnSideAClearsOnlySideAFlags)
{
    addItemWithPoint(u"1", printedBox(0, 0), u"A");
    addItemWithPoint(u"2", printedBox(1, 0), u"A");
    showSideB(true);
    editor.select(TreeSelection::recItemAt(0, 0));
    placePoint(printedBox(0, 3), u"b");
    showSideB(false);
    editor.select(TreeSelection::pointAt(1, 0, 0));
    EXPECT_EQ(items()[0].recItems[0].sideA[0].selected, 0);
    EXPECT_EQ(items()[1].recItems[0].sideA[0].selected, 1);
    EXPECT_EQ(items()[0].recItems[0].sideB[0].selected, 1);
}

TEST_F(EditorTest, SelectingAPointMeasuresItWithoutMovingIt)
{
    addItemWithPoint(u"1", printedBox(0, 0, 3), u"A");
    editor.select(TreeSelection::pointAt(0, 0, 0));
    RecPoint &p = items()[0].recItems[0].sideA[0];
    // Stored pixel box grown by 1 (the fit of the output item selected before).
    const BoxGeometry stored = p.geometry;
    p.found = 0;
    const auto target = editor.select(TreeSelection::pointAt(0, 0, 0));
    EXPECT_EQ(p.geometry, stored);
    EXPECT_EQ(p.found, 1);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(*target, (ScrollTarget{99, 149}));
}

TEST_F(EditorTest, FittingTwiceKeepsTheBoxWithoutExpansionAndGrowsItWith)
{
    addItemWithPoint(u"1", printedBox(0, 0, 4), u"A");
    editor.select(TreeSelection::recItemAt(0, 0));
    const RecPoint &p = items()[0].recItems[0].sideA[0];
    EXPECT_EQ(p.geometry.pixelBox(), printedBox(0, 0, 1));
    const BoxGeometry once = p.geometry;
    editor.select(TreeSelection::recItemAt(0, 0));
    EXPECT_EQ(p.geometry, once);

    // 10 % of the 14 x 20 ink on each side (1.4 and 2 pixels) beyond the one-pixel ring.
    editor.settings().expandWidthPercent = 10;
    editor.settings().expandHeightPercent = 10;
    editor.select(TreeSelection::recItemAt(0, 0));
    EXPECT_EQ(p.geometry.pixelBox(), (PixelBox{147, 165, 97, 122}));
    EXPECT_EQ(p.found, 1);
}

TEST_F(EditorTest, SelectingTheTableFitsOnePixelFurtherAndTheAbMarkOnSideB)
{
    addItemWithPoint(u"1", printedBox(0, 0, 4), u"A");
    editor.select(TreeSelection::table());
    // Table level: the bottom and right edges reach two pixels past the ink.
    EXPECT_EQ(items()[0].recItems[0].sideA[0].geometry.pixelBox(), (PixelBox{149, 165, 99, 121}));

    doc().content().abMark = computeBoxGeometry(kFrame, printedBox(2, 2, 3));
    showSideB(true);
    editor.select(TreeSelection::table());
    EXPECT_EQ(doc().content().abMark.pixelBox(), (PixelBox{209, 225, 179, 201}));
    EXPECT_TRUE(doc().editorState().abMarkInked);
}

TEST_F(EditorTest, PlacingABoxStoresTheSelectedPointOrTheAbMark)
{
    addItemWithPoint(u"1", printedBox(0, 0), u"A");
    editor.select(TreeSelection::outputItemAt(0));
    EXPECT_FALSE(editor.placeBox(printedBox(5, 4, 2))); // no point selected
    editor.select(TreeSelection::pointAt(0, 0, 0));
    ASSERT_TRUE(editor.placeBox(printedBox(5, 4, 2)));
    const RecPoint &p = items()[0].recItems[0].sideA[0];
    EXPECT_EQ(p.geometry, computeBoxGeometry(kFrame, printedBox(5, 4, 2)));
    EXPECT_EQ(p.found, 1);
    EXPECT_EQ(p.value, u"A");
    EXPECT_EQ(editor.settings().drawWidth, 23);
    EXPECT_EQ(editor.settings().drawHeight, 17);
    EXPECT_EQ(editor.settings().frameWidthPermille, 44);  // 23 / 512
    EXPECT_EQ(editor.settings().frameHeightPermille, 16); // 17 / 1024

    doc().editorState().editSideB = true;
    doc().editorState().abMarkMode = true;
    ASSERT_TRUE(editor.placeBox(printedBox(1, 1)));
    EXPECT_EQ(doc().content().abMark, computeBoxGeometry(kFrame, printedBox(1, 1)));
    EXPECT_FALSE(doc().editorState().abMarkInked);        // drawn on the printed outline
    EXPECT_EQ(editor.settings().frameWidthPermille, 37);  // 19 / 512
    EXPECT_EQ(editor.settings().frameHeightPermille, 12); // 13 / 1024
    EXPECT_EQ(editor.settings().drawWidth, 19);
}

TEST(TrackerGeometry, RubberBandTakesTheRememberedSizeForSmallBoxes)
{
    EXPECT_EQ(rubberBandBox(40, 50, 40, 50, 25, 25), (PixelBox{50, 75, 40, 65}));
    EXPECT_EQ(rubberBandBox(80, 90, 40, 50, 25, 25), (PixelBox{50, 90, 40, 80}));
    EXPECT_EQ(rubberBandBox(40, 50, 45, 100, 30, 20), (PixelBox{50, 100, 40, 70}));
}

TEST(TrackerGeometry, HandlesMoveTheirEdgesAndTheInsideMovesTheBox)
{
    const PixelBox box{100, 140, 200, 260};
    struct Case
    {
        int x, y;
        TrackerHit hit;
        PixelBox dragged; // by (+5, -4)
    } cases[] = {
        {200, 100, TrackerHit::TopLeft, {96, 140, 205, 260}}, {230, 101, TrackerHit::Top, {96, 140, 200, 260}},
        {262, 120, TrackerHit::Right, {100, 140, 200, 265}},  {259, 139, TrackerHit::BottomRight, {100, 136, 200, 265}},
        {220, 110, TrackerHit::Inside, {96, 136, 205, 265}},  {150, 110, TrackerHit::Outside, box},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hitTestTracker(box, c.x, c.y, 7), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(dragTracker(box, c.hit, 5, -4), c.dragged) << c.x << "," << c.y;
    }
    // Dragging an edge across the other one flips the box instead of inverting it.
    EXPECT_EQ(dragTracker(box, TrackerHit::Left, 100, 0), (PixelBox{100, 140, 260, 300}));
}

// A drag reaches the view as many small moves: each gives the box from the press point,
// never from the box of the move before, so the dragged edge stays under the cursor.
TEST(TrackerGeometry, ADragFollowsTheCursorThroughEveryMove)
{
    const PixelBox box{100, 140, 200, 260};
    const TrackerDrag move(box, 220, 120, 7);
    ASSERT_EQ(move.hit(), TrackerHit::Inside);
    for (int step = 1; step <= 10; ++step) // 20 pixels right in ten moves
        EXPECT_EQ(move.boxAt(220 + 2 * step, 120), (PixelBox{100, 140, 200 + 2 * step, 260 + 2 * step})) << step;
    EXPECT_EQ(move.releasedAt(240, 117, 25, 25), (PixelBox{97, 137, 220, 280}));

    // A small corner drag in steps, then past the opposite corner.
    const TrackerDrag corner(box, 260, 140, 7);
    ASSERT_EQ(corner.hit(), TrackerHit::BottomRight);
    for (int step = 1; step <= 4; ++step)
        EXPECT_EQ(corner.boxAt(260 - step, 140 - step), (PixelBox{100, 140 - step, 200, 260 - step})) << step;
    EXPECT_EQ(corner.boxAt(190, 90), (PixelBox{90, 100, 190, 200}));
    EXPECT_EQ(corner.releasedAt(256, 137, 25, 25), (PixelBox{100, 137, 200, 256}));

    // Outside the tracker (or without one): a rubber band from the press point.
    const TrackerDrag band(std::nullopt, 50, 60, 7);
    EXPECT_EQ(band.hit(), TrackerHit::Outside);
    EXPECT_EQ(band.boxAt(40, 90), (PixelBox{60, 90, 40, 50}));
    EXPECT_EQ(band.releasedAt(52, 61, 25, 30), (PixelBox{60, 90, 50, 75}));
}

TEST(StatusText, OffsetsAreSignedFromTheReferencePoint)
{
    EXPECT_EQ(referencePointText(12, 34), QStringLiteral("参考点X坐标=12 参考点Y坐标=34 。"));
    EXPECT_EQ(offsetText(100, 100, 90, 70),
              QStringLiteral("参考点X坐标=100 参考点Y坐标=100 ,横向偏移=-10 纵向偏移=-30 。"));
}

TEST_F(EditorTest, TheSheetShowsMarkersTrackerAndFrame)
{
    addItemWithPoint(u"1", printedBox(0, 0, 3), u"A");  // ink found: cyan
    addItemWithPoint(u"2", printedBox(6, 4, -3), u"B"); // blank inside a box: red
    editor.select(TreeSelection::table());
    const QImage sheet = SheetRenderer::sheetImage(*doc().sheet(Side::A).image);
    QImage canvas(sheet.size(), QImage::Format_RGB32);
    QPainter painter(&canvas);
    SheetRenderer::paint(painter, doc(), sheet, canvas.rect(), std::nullopt);
    painter.end();
    // White paper under a translucent cyan marker, and under a red one.
    const QColor cyan = canvas.pixelColor(110, 156);
    EXPECT_NEAR(cyan.red(), 127, 2);
    EXPECT_EQ(cyan.green(), 255);
    EXPECT_EQ(cyan.blue(), 255);
    const QColor red = canvas.pixelColor(kBoxX + 4 * kStepX + 9, kBoxY + 6 * kStepY + 6);
    EXPECT_EQ(red.red(), 255);
    EXPECT_NEAR(red.green(), 127, 2);
    EXPECT_NEAR(red.blue(), 127, 2);
    EXPECT_EQ(canvas.pixelColor(300, kFrame.T), QColor(255, 0, 0)); // the red frame line
    EXPECT_EQ(canvas.pixelColor(600, 600), QColor(255, 255, 255));
}
