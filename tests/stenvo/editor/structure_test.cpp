/*
 * Tests the editor's structure commands on the tree of table, output items, recognition items and
 * points: inserting at the end, after or before the selection, editing fields, deleting and what
 * becomes selected next, double-click placement and deleting the whole table. Commands that do not
 * fit the selected level change nothing and add no undo step, and point commands act only on the
 * side shown.
 */
#include "editorfixture.h"

#include <gtest/gtest.h>

using namespace stenvo;
using namespace stenvo::testing;

namespace {

// Output item names in order, for comparing the whole list at once.
std::vector<std::u16string> names(const std::vector<COutPutItem> &items)
{
    std::vector<std::u16string> result;
    for (const COutPutItem &item : items)
        result.push_back(item.name);
    return result;
}

// A bare output item; the recognition type and top-left row are set so that insertion can be seen
// to keep fields besides the name.
COutPutItem named(const std::u16string &name)
{
    COutPutItem item;
    item.name = name;
    item.recognitionType = 1;
    item.topLeftRow = 7;
    return item;
}

} // namespace

TEST_F(EditorTest, OutputItemsGoToTheEndAfterOrBeforeAndAreSelected)
{
    // End appends and selects the new item; After and Before place relative to the selected item,
    // so "3" goes to index 1 and then "2" in front of it, also at index 1.
    editor.insertOutputItem(Placement::End, named(u"1"));
    EXPECT_EQ(editor.selection(), TreeSelection::outputItemAt(0));
    editor.insertOutputItem(Placement::After, named(u"3"));
    EXPECT_EQ(editor.selection(), TreeSelection::outputItemAt(1));
    editor.insertOutputItem(Placement::Before, named(u"2"));
    EXPECT_EQ(editor.selection(), TreeSelection::outputItemAt(1));
    editor.select(TreeSelection::table());
    // At table level End still appends.
    editor.insertOutputItem(Placement::End, named(u"4"));
    EXPECT_EQ(names(items()), (std::vector<std::u16string>{u"1", u"2", u"3", u"4"}));
    EXPECT_EQ(items()[3].recognitionType, 1);
    EXPECT_EQ(items()[3].topLeftRow, 7);
    // Placement at the wrong level does nothing and leaves no undo step.
    const int steps = editor.undoStack().count();
    editor.select(TreeSelection::table());
    // After needs a selected output item; at table level it is refused.
    editor.insertOutputItem(Placement::After, named(u"x"));
    EXPECT_EQ(items().size(), 4u);
    EXPECT_EQ(editor.undoStack().count(), steps);
}

TEST_F(EditorTest, EditingAnOutputItemKeepsItsRecognitionItems)
{
    addItemWithPoint(u"1", printedBox(0, 0));
    COutPutItem fields = named(u"题1");
    fields.multiMode = 1;
    fields.uniqueKey = 1;
    // The fields carry no recognition items, yet item 0 keeps its recognition item and point; only
    // the fields change.
    editor.editOutputItem(fields);
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0].name, u"题1");
    EXPECT_EQ(items()[0].uniqueKey, 1);
    EXPECT_EQ(items()[0].multiMode, 1);
    EXPECT_EQ(items()[0].recItems.size(), 1u);
    EXPECT_EQ(items()[0].recItems[0].sideA.size(), 1u);
}

TEST_F(EditorTest, RecognitionItemsGoToTheEndAfterOrBefore)
{
    editor.insertOutputItem(Placement::End, named(u"1"));
    // End adds a recognition item to the output item and selects it; placePoint then puts a point
    // into the selected recognition item.
    editor.insertRecItem(Placement::End);
    EXPECT_EQ(editor.selection(), TreeSelection::recItemAt(0, 0));
    placePoint(printedBox(0, 0), u"first");
    editor.select(TreeSelection::recItemAt(0, 0));
    editor.insertRecItem(Placement::After);
    EXPECT_EQ(editor.selection(), TreeSelection::recItemAt(0, 1));
    placePoint(printedBox(1, 0), u"third");
    editor.select(TreeSelection::recItemAt(0, 1));
    // Before inserts at the selected index, so the item holding "second" ends up between the other
    // two.
    editor.insertRecItem(Placement::Before);
    EXPECT_EQ(editor.selection(), TreeSelection::recItemAt(0, 1));
    placePoint(printedBox(2, 0), u"second");
    const auto &recs = items()[0].recItems;
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].sideA[0].value, u"first");
    EXPECT_EQ(recs[1].sideA[0].value, u"second");
    EXPECT_EQ(recs[2].sideA[0].value, u"third");
}

TEST_F(EditorTest, DeletingSelectsTheNextSiblingElseThePreviousElseTheParent)
{
    addItemWithPoint(u"1", printedBox(0, 0), u"A");
    addItemWithPoint(u"2", printedBox(1, 0), u"A");
    addItemWithPoint(u"3", printedBox(2, 0), u"A");

    // Points: two in the first item, delete the first, then the last remaining one.
    editor.select(TreeSelection::pointAt(0, 0, 0));
    placePoint(printedBox(0, 1), u"B");
    editor.select(TreeSelection::pointAt(0, 0, 0));
    // Deleting the first of two points selects the next sibling, which has moved to index 0.
    editor.deletePoint();
    EXPECT_EQ(editor.selection(), TreeSelection::pointAt(0, 0, 0));
    EXPECT_EQ(items()[0].recItems[0].sideA[0].value, u"B");
    // Deleting the only point left falls back to its recognition item.
    editor.deletePoint();
    EXPECT_EQ(editor.selection(), TreeSelection::recItemAt(0, 0));
    EXPECT_TRUE(items()[0].recItems[0].sideA.empty());

    // With no recognition item left, the output item is selected.
    editor.deleteRecItem();
    EXPECT_EQ(editor.selection(), TreeSelection::outputItemAt(0));
    EXPECT_TRUE(items()[0].recItems.empty());

    editor.select(TreeSelection::outputItemAt(2));
    // Item 2 has no next sibling, so the one before it is selected.
    editor.deleteOutputItem();
    EXPECT_EQ(editor.selection(), TreeSelection::outputItemAt(1)); // the last: the one before
    editor.select(TreeSelection::outputItemAt(0));
    // Deleting item 0 selects its next sibling, now at index 0.
    editor.deleteOutputItem();
    EXPECT_EQ(editor.selection(), TreeSelection::outputItemAt(0));
    EXPECT_EQ(names(items()), std::vector<std::u16string>{u"2"});
    // With the last output item gone, the table is selected.
    editor.deleteOutputItem();
    EXPECT_EQ(editor.selection(), TreeSelection::table());
    EXPECT_TRUE(items().empty());
}

TEST_F(EditorTest, PointCommandsWorkOnTheSideShownOnly)
{
    addItemWithPoint(u"1", printedBox(0, 0), u"A");
    showSideB(true);
    editor.select(TreeSelection::recItemAt(0, 0));
    // With side B shown the point goes to side B although the recognition item already has a side
    // A point; editPoint and deletePoint below likewise touch only side B.
    placePoint(printedBox(3, 3), u"B1");
    ASSERT_EQ(items()[0].recItems[0].sideB.size(), 1u);
    EXPECT_EQ(items()[0].recItems[0].sideA.size(), 1u);
    editor.editPoint(u"B2");
    EXPECT_EQ(items()[0].recItems[0].sideB[0].value, u"B2");
    EXPECT_EQ(items()[0].recItems[0].sideA[0].value, u"A");
    editor.deletePoint();
    EXPECT_TRUE(items()[0].recItems[0].sideB.empty());
    EXPECT_EQ(items()[0].recItems[0].sideA.size(), 1u);
}

TEST_F(EditorTest, DoubleClickPlacesTheRememberedBoxAndMeasuresIt)
{
    editor.insertOutputItem(Placement::End, named(u"1"));
    editor.insertRecItem(Placement::End);
    // Fresh settings: 25 x 25 from the clicked pixel, which here encloses printed box (0, 0).
    ASSERT_EQ(editor.settings().drawWidth, 25);
    // The click gives the top left corner: x 97 and y 147 give columns 97 to 122 and rows 147 to
    // 172 at the default 25 by 25 size.
    editor.insertPointAt(97, 147, u"A");
    const RecPoint &p = items()[0].recItems[0].sideA.at(0);
    EXPECT_EQ(p.value, u"A");
    EXPECT_EQ(p.selected, 1);
    EXPECT_EQ(p.geometry.pixelBox(), (PixelBox{147, 172, 97, 122}));
    EXPECT_DOUBLE_EQ(p.geometry.topMargin, 48.0 / 1024);
    EXPECT_DOUBLE_EQ(p.geometry.bottomMargin, (1123 + 1 - 25 - 147) / 1024.0);
    EXPECT_DOUBLE_EQ(p.geometry.leftMargin, 48.0 / 512);
    EXPECT_DOUBLE_EQ(p.geometry.rightMargin, (561 + 1 - 25 - 97) / 512.0);
    // Offsets run from the box's top left corner to the frame's far edges, and the ratios are the
    // remembered size over the frame's 512 by 1024.
    EXPECT_DOUBLE_EQ(p.geometry.rightOffset, (561 - 97) / 512.0);
    EXPECT_DOUBLE_EQ(p.geometry.bottomOffset, (1123 - 147) / 1024.0);
    EXPECT_DOUBLE_EQ(p.geometry.widthRatio, 25 / 512.0);
    EXPECT_DOUBLE_EQ(p.geometry.heightRatio, 25 / 1024.0);
    EXPECT_EQ(p.found, 1); // ink inside, clean outline
    // 64 inked pixels over the 26 by 26 area the box covers when both edges are counted.
    EXPECT_FLOAT_EQ(static_cast<float>(p.inkRatio), 64.0f / (26 * 26));

    // With a point selected the new one comes right after it; on the printed outline the
    // box holds ink but its outline is not clean.
    editor.select(TreeSelection::pointAt(0, 0, 0));
    placePoint(printedBox(0, 2), u"C");
    // Selecting the first point again makes B go right after it, ahead of C.
    editor.select(TreeSelection::pointAt(0, 0, 0));
    placePoint(printedBox(0, 1), u"B");
    const auto &points = items()[0].recItems[0].sideA;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].value, u"B");
    EXPECT_EQ(points[2].value, u"C");
    // The box sits on a printed outline, so found stays 0.
    EXPECT_EQ(points[1].found, 0);
    EXPECT_EQ(editor.selection(), TreeSelection::pointAt(0, 0, 1));

    // At the output item level a double-click adds nothing.
    editor.select(TreeSelection::outputItemAt(0));
    editor.insertPointAt(300, 300, u"Z");
    EXPECT_EQ(items()[0].recItems[0].sideA.size(), 3u);
}

TEST_F(EditorTest, DoubleClickInAbMarkModeSetsTheMarkFirst)
{
    TableProperties props;
    props.name = u"测试表";
    props.editSideB = true;
    props.abMarkMode = true;
    // The properties switch on side B editing and AB mark mode.
    editor.setTableProperties(props);
    editor.settings().frameWidthPermille = 40;
    editor.settings().frameHeightPermille = 30;
    // With no value given, the click sets the AB mark instead of adding a point.
    editor.insertPointAt(97, 147, std::nullopt);
    const BoxGeometry &mark = doc().content().abMark;
    EXPECT_DOUBLE_EQ(mark.topMargin, 48.0 / 1024);
    EXPECT_DOUBLE_EQ(mark.rightOffset, (561 - 97) / 512.0);
    // The ratios come from the permille settings, 40 and 30 giving 0.04 and 0.03, while the pixel
    // box keeps the 25 by 25 size at the click.
    EXPECT_DOUBLE_EQ(mark.widthRatio, 0.04);
    EXPECT_DOUBLE_EQ(mark.heightRatio, 0.03);
    EXPECT_EQ(mark.pixelBox(), (PixelBox{147, 172, 97, 122}));
    EXPECT_TRUE(doc().editorState().abMarkInked);
}

TEST_F(EditorTest, DeleteTableClearsEverythingAndAttachAddsTheZeroByte)
{
    // The template bytes are stored with one zero byte appended.
    editor.attachWordTemplate(u"卷面", {0x50, 0x4B});
    EXPECT_EQ(doc().content().wordTemplateName, u"卷面");
    EXPECT_EQ(doc().content().wordTemplate, (std::vector<std::uint8_t>{0x50, 0x4B, 0}));
    addItemWithPoint(u"1", printedBox(0, 0));
    // Deleting the table clears its name, items, side A picture bytes and loaded image, and drops
    // the selection.
    editor.deleteTable();
    EXPECT_TRUE(doc().content().name.empty());
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(doc().content().imageA.empty());
    EXPECT_FALSE(doc().sheet(Side::A).image.has_value());
    EXPECT_EQ(editor.selection(), TreeSelection::none());
}
