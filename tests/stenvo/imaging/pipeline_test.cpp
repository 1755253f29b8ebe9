/*
 * Tests for image rotation, the side pipeline and the template document, all run on synthetic
 * sheets. drawSheet pictures go through prepareSide to be straightened and framed. encodeSide
 * turns the result into PCX bytes, which reloadSide reads back. createNewTable fills a CStenvoDoc,
 * which is saved to a unique temporary TPL file and reopened to check that frames and point boxes
 * survive. Further tests cover bad image bytes, truncated files and the undo snapshot.
 */
#include "../uniquetemppath.h"
#include "syntheticsheet.h"

#include "cstenvodoc.h"
#include "newtable.h"
#include "tplfile.h"
#include "imaging/pcxcodec.h"
#include "imaging/rotation.h"
#include "imaging/sidepipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace stenvo;
using namespace stenvo::testsheets;

TEST(Rotation, PositiveAnglesTurnCounterClockwiseAndCornersAreWhite)
{
    GreyImage image(200, 100, 255);
    fillRect(image, 20, 50, 179, 50); // a horizontal line through the middle
    // Turning 200 x 100 by 10 degrees needs a larger canvas to hold the corners, and the area the
    // source does not cover must come out white.
    const auto turned = rotateImage(image, 10.0);
    ASSERT_TRUE(turned);
    EXPECT_GT(turned->width, 200);
    EXPECT_GT(turned->height, 100);
    EXPECT_EQ(turned->at(0, 0), 255);
    // Counter-clockwise: the line rises to the right (smaller y at larger x).
    auto rowOfInk = [&](int x) {
        for (int y = 0; y < turned->height; ++y)
            if (turned->at(x, y) == 0)
                return y;
        return -1;
    };
    const int cx = turned->width / 2;
    ASSERT_GE(rowOfInk(cx - 50), 0);
    ASSERT_GE(rowOfInk(cx + 50), 0);
    // The two sample columns are 100 pixels apart, so the line should rise about 100 * tan(10°),
    // roughly 17.6 rows, within 1.5.
    EXPECT_NEAR(rowOfInk(cx - 50) - rowOfInk(cx + 50), 100 * std::tan(10 * M_PI / 180), 1.5);
    // Every pixel must be pure black or white, so rotation adds no grey in-between values.
    for (std::uint8_t v : turned->pixels)
        ASSERT_TRUE(v == 0 || v == 255);

    // A zero angle must leave the pixels exactly as they were.
    const auto same = rotateImage(image, 0.0);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->pixels, image.pixels);
}

TEST(ImportPipeline, StraightensAOneDegreeScan)
{
    SheetLayout layout;
    layout.degrees = 1.0;
    // The default layout spans rows 200 to 1199 and columns 100 to 899, so the straightened frame
    // should be about 1000 by 800 pixels, within 3.
    const PreparedSide side = prepareSide(drawSheet(layout));
    ASSERT_TRUE(side.ok) << sideStageName(side.failedStage);
    EXPECT_NEAR(side.skewAngle, 1.0, 0.06);
    // After turning, the frame has the table's size again.
    EXPECT_NEAR(side.frame.height(), layout.bottom - layout.top + 1, 3);
    EXPECT_NEAR(side.frame.width(), layout.right - layout.left + 1, 3);
}

TEST(ImportPipeline, ReportsTheStageThatFailed)
{
    // An empty image fails at Load. A uniform grey page has no table to find, so it fails at
    // Straighten.
    EXPECT_EQ(prepareSide(GreyImage()).failedStage, SideStage::Load);
    EXPECT_EQ(prepareSide(GreyImage(500, 500, 230)).failedStage, SideStage::Straighten);
    EXPECT_STREQ(sideStageName(SideStage::Rotate), "rotate");
}

TEST(ReloadPipeline, StoredSideComesBackWithTheSameFrame)
{
    SheetLayout layout;
    const PreparedSide side = prepareSide(drawSheet(layout));
    ASSERT_TRUE(side.ok);
    const std::vector<std::uint8_t> pcx = encodeSide(side.image);
    ASSERT_TRUE(PcxCodec::decode(pcx));
    const ReloadedSide back = reloadSide(pcx);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.frame, side.frame);
    EXPECT_EQ(back.image.width, side.image.width);
    // Three arbitrary bytes are not a readable side, so reloading reports failure rather than an
    // empty frame.
    EXPECT_FALSE(reloadSide(std::vector<std::uint8_t>{1, 2, 3}).ok);
}

TEST(NewTable, AspectRatiosOfTheTwoSidesMustAgree)
{
    SheetLayout a;
    SheetLayout similar = a;
    similar.degrees = -1.0;
    SheetLayout other = a;
    // This table is 900 rows tall instead of 1000, which changes its aspect ratio. The -1 degree
    // sheet only differs by its turn, so it keeps the same ratio.
    other.bottom = 1099; // shorter table

    const GreyImage pictureA = drawSheet(a);
    const GreyImage pictureB = drawSheet(similar);
    const GreyImage pictureOther = drawSheet(other);
    EXPECT_TRUE(checkNewTablePictures(pictureA, &pictureB).ok);
    const NewTableCheck bad = checkNewTablePictures(pictureA, &pictureOther);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message, "A卡B卡长宽比不同，请检查。");

    const NewTableCheck blank = checkNewTablePictures(pictureA, nullptr);
    EXPECT_TRUE(blank.ok) << "side B is not checked for a one-sided table";
    const GreyImage empty(400, 400, 230);
    const NewTableCheck failed = checkNewTablePictures(empty, nullptr);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.message.empty()) << "picture failures show no message";
    EXPECT_EQ(failed.failedStage, SideStage::Straighten);
}

TEST(NewTable, CreatesSavesAndReopensATwoSidedTemplate)
{
    SheetLayout layout;
    const GreyImage pictureA = drawSheet(layout);
    // Side B is drawn turned by half a degree; it must still be straightened to the same table.
    layout.degrees = 0.5;
    const GreyImage pictureB = drawSheet(layout);

    CStenvoDoc doc;
    doc.takeUndoSnapshot();
    NewTableFields fields;
    fields.name = u"期中";
    fields.templateNumber = u"12";
    fields.hasSecondary = true;
    ASSERT_TRUE(createNewTable(doc, fields, pictureA, &pictureB));
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.content().name, u"期中");
    EXPECT_FALSE(doc.content().imageA.empty());
    EXPECT_FALSE(doc.content().imageB.empty());
    ASSERT_TRUE(doc.sheet(Side::A).image);
    ASSERT_TRUE(doc.sheet(Side::B).image);
    const TableFrame frameA = doc.sheet(Side::A).frame;
    // Side A was drawn unturned, so its frame equals the layout's top, bottom, left and right
    // exactly.
    EXPECT_EQ(frameA, (TableFrame{200, 1199, 100, 899}));

    // A point on the first answer box of side A, then save and reopen.
    const PixelBox box{244, 265, 118, 141};
    RecPoint point;
    point.value = u"A";
    point.geometry = computeBoxGeometry(frameA, box);
    COutPutItem item;
    item.name = u"1";
    item.recItems.push_back(CRecItem{{point}, {}});
    doc.content().outputItems.push_back(item);

    const auto path = stenvo::testing::uniqueTempPath("stenvo_newtable_test.tpl");
    std::string error;
    ASSERT_TRUE(doc.save(path, error)) << error;
    EXPECT_FALSE(doc.isModified());

    CStenvoDoc reopened;
    const CStenvoDoc::OpenResult opened = reopened.open(path);
    ASSERT_TRUE(opened.opened) << opened.error;
    EXPECT_TRUE(opened.imagesReady);
    EXPECT_EQ(reopened.sheet(Side::A).frame, frameA);
    EXPECT_EQ(reopened.sheet(Side::B).frame, doc.sheet(Side::B).frame);
    // The undo snapshot taken before creation is not stored in the file.
    EXPECT_FALSE(reopened.hasUndoSnapshot());

    reopened.rebuildPointBoxes(Side::A);
    const RecPoint &rebuilt = reopened.content().outputItems[0].recItems[0].sideA[0];
    EXPECT_EQ(rebuilt.selected, 1);
    EXPECT_EQ(rebuilt.found, 1) << "the box reaches the printed box's outline";
    EXPECT_EQ(rebuilt.geometry.bottom, box.bottom);
    EXPECT_EQ(rebuilt.geometry.top - box.top, 2) << "rebuilt with T + 1 from a margin taken with T - 1";
    std::filesystem::remove(path);
}

TEST(Document, OpenKeepsTheFileWhenImagesFailAndResetsOnUnreadableFiles)
{
    const auto path = stenvo::testing::uniqueTempPath("stenvo_postload_test.tpl");
    TemplateContent content;
    content.name = u"broken image";
    // These three bytes are not a decodable picture. The file still opens, but side A gets no
    // image and an empty frame.
    content.imageA = {0x0A, 0x05, 0x01};
    content.abMark.top = 7;
    TplFile file;
    ASSERT_TRUE(file.write(path, content));

    CStenvoDoc doc;
    CStenvoDoc::OpenResult result = doc.open(path);
    EXPECT_TRUE(result.opened);
    EXPECT_FALSE(result.imagesReady);
    EXPECT_EQ(doc.content().name, u"broken image");
    EXPECT_FALSE(doc.sheet(Side::A).image);
    EXPECT_EQ(doc.sheet(Side::A).frame, TableFrame{});

    // Clear contents keeps the A/B mark; a file that cannot be read leaves an empty document.
    doc.clearContents();
    EXPECT_EQ(doc.content().abMark.top, 7);
    EXPECT_TRUE(doc.content().name.empty());
    doc.content().name = u"x";
    std::vector<std::uint8_t> bytes = TplFile::toBytes(content);
    // Cutting off the last byte makes reading run past the end of the data. The error text checked
    // below comes from that failure.
    bytes.resize(bytes.size() - 1);
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    result = doc.open(path);
    EXPECT_FALSE(result.opened);
    EXPECT_NE(result.error.find("时尝试越过其结尾"), std::string::npos);
    // After a failed open the whole content is reset to its default, including the name set just
    // before.
    EXPECT_EQ(doc.content(), TemplateContent{});
    std::filesystem::remove(path);
}

TEST(Document, UndoPutsBackACopyOfTheSnapshot)
{
    CStenvoDoc doc;
    EXPECT_FALSE(doc.undo()) << "nothing to undo yet";
    doc.content().outputItems.resize(2);
    doc.takeUndoSnapshot();
    // The snapshot holds two items. Growing to five and renaming one must both be undone.
    doc.content().outputItems.resize(5);
    doc.content().outputItems[0].name = u"changed";
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.content().outputItems.size(), 2u);
    doc.content().outputItems.clear();
    ASSERT_TRUE(doc.undo()) << "the snapshot stays for a second undo";
    EXPECT_EQ(doc.content().outputItems.size(), 2u);
    // The empty name shows the snapshot is copied back rather than shared, so edits after an undo
    // do not reach it.
    EXPECT_TRUE(doc.content().outputItems[0].name.empty());
}
