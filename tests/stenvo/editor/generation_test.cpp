/*
 * Exercises the editor's generate commands, which make the next point, recognition item or output
 * item, or copy a run of output items, by shifting existing boxes with PointOffsets and fitting
 * the result to the ink of a synthetic sheet of printed boxes. Each test builds items through the
 * EditorTest fixture, selects a node, runs a command and then checks the new boxes through their
 * frame margins, the found flag, the selection that follows and the offsets proposed for the next
 * step. A failing command returns a non-empty message, and the tests then check the document bytes
 * and the undo stack to see what changed.
 */
#include "defaultoffsets.h"
#include "editorfixture.h"
#include "generateproposal.h"

#include <gtest/gtest.h>

using namespace stenvo;
using namespace stenvo::testing;

namespace {

// Offsets of dy pixels straight down; across fills the other offset and the opposite pair of
// flags. Rows of printed boxes lie 30 pixels apart, so down(30) lands one row lower and down(150)
// five rows lower.
PointOffsets down(int dy)
{
    return PointOffsets{dy, 0, true, false};
}

// Offsets of dx pixels sideways, negative to the left; columns lie 40 pixels apart, so across(40)
// lands one column to the right.
PointOffsets across(int dx)
{
    return PointOffsets{0, dx, false, true};
}

// Margins of a pixel box against the synthetic frame.
void expectMargins(const RecPoint &p, const PixelBox &box)
{
    EXPECT_EQ(p.geometry.pixelBox(), box);
    // The frame runs from row 100 to row 1123 and from column 50 to column 561, that is 1024 by
    // 512 pixels, and each margin counts the edge pixel itself: a top at row 147 gives (147 - 100
    // + 1) / 1024 = 48 / 1024.
    EXPECT_DOUBLE_EQ(p.geometry.topMargin, (box.top - 100 + 1) / 1024.0);
    EXPECT_DOUBLE_EQ(p.geometry.bottomMargin, (1123 - box.bottom + 1) / 1024.0);
    EXPECT_DOUBLE_EQ(p.geometry.leftMargin, (box.left - 50 + 1) / 512.0);
    EXPECT_DOUBLE_EQ(p.geometry.rightMargin, (561 - box.right + 1) / 512.0);
}

} // namespace

TEST_F(EditorTest, NextPointIsShiftedAndFittedToTheInkItLandsOn)
{
    addItemWithPoint(u"1", printedBox(0, 0, 2), u"A");
    editor.select(TreeSelection::pointAt(0, 0, 0));
    // The first point proposes its own box: (Bm - H bm) - (T + H tm) = (y2 - 1) - (y1 + 1).
    EXPECT_EQ(proposedOffsets(doc(), editor.selection(), Side::A), (ProposedOffsets{13, 19}));
    // An empty message means success; the new point takes the value given here and is appended
    // after the selected one.
    EXPECT_EQ(editor.generateNextPoint(u"B", across(40)), "");
    const auto &points = items()[0].recItems[0].sideA;
    ASSERT_EQ(points.size(), 2u);
    const RecPoint &next = points[1];
    EXPECT_EQ(next.value, u"B");
    // Moved 40 pixels right onto printed box (0, 1), then fitted to it with no expansion:
    // one pixel around the ink.
    expectMargins(next, printedBox(0, 1, 1));
    EXPECT_EQ(next.found, 1);
    EXPECT_EQ(next.selected, 1);
    EXPECT_EQ(points[0].selected, 0);
    EXPECT_EQ(next.geometry.rightOffset, 0.0);
    EXPECT_EQ(next.geometry.widthRatio, 0.0);
    // 64 inked pixels over the 22 * 16 area of the fitted box, counting both edge rows and both
    // edge columns.
    EXPECT_FLOAT_EQ(static_cast<float>(next.inkRatio), 64.0f / (22 * 16));
    // The new point becomes the selection: its selected flag is set and the previous point's is
    // cleared.
    EXPECT_EQ(editor.selection(), TreeSelection::pointAt(0, 0, 1));
    // The distance from the previous point is proposed next.
    EXPECT_EQ(proposedOffsets(doc(), editor.selection(), Side::A), (ProposedOffsets{0, 40}));
}

TEST_F(EditorTest, ShiftWithoutInkKeepsTheMovedMarginsAndAnOutlineBoxIsNotFitted)
{
    addItemWithPoint(u"1", printedBox(0, 0), u"A");
    editor.select(TreeSelection::pointAt(0, 0, 0));
    // The target box has no ink inside its outline, so the shifted box keeps its moved margins and
    // found stays 0.
    editor.generateNextPoint(u"B", down(30)); // onto the outline of printed box (1, 0)
    const RecPoint &onOutline = items()[0].recItems[0].sideA[1];
    expectMargins(onOutline, printedBox(1, 0));
    EXPECT_EQ(onOutline.found, 0);
    editor.generateNextPoint(u"C", across(-45)); // left of the table's boxes: blank paper
    const RecPoint &blank = items()[0].recItems[0].sideA[2];
    // PixelBox lists top, bottom, left, right: the previous box moved 45 pixels left keeps rows
    // 180 to 193 and becomes columns 55 to 74, where there is no ink, so the ink ratio is zero.
    EXPECT_EQ(blank.geometry.pixelBox(), (PixelBox{180, 193, 55, 74}));
    EXPECT_EQ(blank.found, 0);
    EXPECT_EQ(blank.inkRatio, 0.0);
}

TEST_F(EditorTest, NextRecognitionItemOnSideAIsAppendedToTheOutputItem)
{
    addItemWithPoint(u"1", printedBox(0, 0, 2), u"A");
    editor.select(TreeSelection::pointAt(0, 0, 0));
    editor.generateNextPoint(u"B", across(40));
    editor.select(TreeSelection::recItemAt(0, 0)); // fits both boxes
    EXPECT_EQ(proposedOffsets(doc(), editor.selection(), Side::A), (ProposedOffsets{13, 19}));
    // Every point of the selected recognition item is copied 30 pixels down and fitted, forming a
    // new recognition item after it; side B stays empty because the source had no side B points.
    EXPECT_EQ(editor.generateNextRecItem(down(30)), "");
    const auto &recs = items()[0].recItems;
    ASSERT_EQ(recs.size(), 2u);
    ASSERT_EQ(recs[1].sideA.size(), 2u);
    EXPECT_TRUE(recs[1].sideB.empty());
    expectMargins(recs[1].sideA[0], printedBox(1, 0, 1));
    expectMargins(recs[1].sideA[1], printedBox(1, 1, 1));
    EXPECT_EQ(recs[1].sideA[1].value, u"B");
    EXPECT_EQ(editor.selection(), TreeSelection::recItemAt(0, 1));
    // Now the proposal is the distance from the previous recognition item: one row down, no
    // sideways move.
    EXPECT_EQ(proposedOffsets(doc(), editor.selection(), Side::A), (ProposedOffsets{30, 0}));
}

TEST_F(EditorTest, NextRecognitionItemOnSideBFillsTheNextItemOrStops)
{
    addItemWithPoint(u"1", printedBox(0, 0), u"A");
    editor.select(TreeSelection::outputItemAt(0));
    // A second, empty recognition item is added so that side B generation has a target to fill.
    editor.insertRecItem(Placement::End);
    showSideB(true);
    editor.select(TreeSelection::recItemAt(0, 0));
    placePoint(printedBox(4, 2, 2), u"B");
    editor.select(TreeSelection::recItemAt(0, 0));
    // On side B the next recognition item is filled rather than created: the count stays at two,
    // only its side B receives the shifted, fitted point, and its side A stays empty.
    EXPECT_EQ(editor.generateNextRecItem(down(30)), "");
    const auto &recs = items()[0].recItems;
    ASSERT_EQ(recs.size(), 2u);
    ASSERT_EQ(recs[1].sideB.size(), 1u);
    EXPECT_TRUE(recs[1].sideA.empty());
    expectMargins(recs[1].sideB[0], printedBox(5, 2, 1));
    EXPECT_EQ(editor.selection(), TreeSelection::recItemAt(0, 1));

    // The last recognition item has no next one.
    const auto before = bytes();
    // Together with the bytes above, the undo count shows that the refused command below changes
    // nothing and leaves no undo step.
    const int steps = editor.undoStack().count();
    // From the last recognition item there is nothing to fill, so the command returns its error
    // message instead of an empty string.
    EXPECT_EQ(editor.generateNextRecItem(down(30)), "遇到不适当的参数。");
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(editor.undoStack().count(), steps);
}

TEST_F(EditorTest, NextOutputItemOnSideACopiesFieldsAndShiftsPoints)
{
    addItemWithPoint(u"Q09", printedBox(2, 0, 2), u"A");
    // Fields set on the source item, which the generated output item must carry over.
    items()[0].multiMode = 1;
    items()[0].outputType = 1;
    items()[0].spareText = u"kept";
    addItemWithPoint(u"last", printedBox(9, 4), u"Z");
    editor.select(TreeSelection::outputItemAt(0));
    EXPECT_EQ(proposedOffsets(doc(), editor.selection(), Side::A), (ProposedOffsets{13, 19}));
    // The new output item, named by the argument, is inserted right after the selected item rather
    // than at the end, so "last" moves to index 2; its point is shifted one row down and fitted.
    EXPECT_EQ(editor.generateNextOutputItem(u"Q10", down(30)), "");
    ASSERT_EQ(items().size(), 3u);
    const COutPutItem &next = items()[1];
    EXPECT_EQ(next.name, u"Q10");
    EXPECT_EQ(next.multiMode, 1);
    EXPECT_EQ(next.outputType, 1);
    EXPECT_EQ(next.spareText, u"kept");
    ASSERT_EQ(next.recItems.size(), 1u);
    expectMargins(next.recItems[0].sideA.at(0), printedBox(3, 0, 1));
    EXPECT_EQ(items()[2].name, u"last");
    EXPECT_EQ(editor.selection(), TreeSelection::outputItemAt(1));
    // The proposal is now the distance from the previous item's first point: one row down.
    EXPECT_EQ(proposedOffsets(doc(), editor.selection(), Side::A), (ProposedOffsets{30, 0}));
}

TEST_F(EditorTest, NextOutputItemOnSideBNeedsEnoughRecognitionItems)
{
    addItemWithPoint(u"1", printedBox(0, 0), u"A");
    // Item 1 gets a second recognition item while item 2 keeps only one.
    editor.insertRecItem(Placement::End);           // item 1: two recognition items
    addItemWithPoint(u"2", printedBox(1, 0), u"A"); // item 2: one
    showSideB(true);
    editor.select(TreeSelection::recItemAt(0, 0));
    placePoint(printedBox(0, 3, 2), u"b0");
    editor.select(TreeSelection::recItemAt(0, 1));
    placePoint(printedBox(0, 4, 2), u"b1");
    editor.select(TreeSelection::outputItemAt(0));
    const auto before = bytes();
    // Side B generation copies each recognition item of the selected output item onto the matching
    // one of the existing next item; item "2" has only one, so the second copy fails with the
    // error message.
    EXPECT_EQ(editor.generateNextOutputItem(u"2", down(60)), "遇到不适当的参数。");
    // The first recognition item was filled before the stop, and stays until undone.
    ASSERT_EQ(items()[1].recItems[0].sideB.size(), 1u);
    expectMargins(items()[1].recItems[0].sideB[0], printedBox(2, 3, 1));
    // A single undo removes the partial fill, so one generate command is one undo step even when
    // it stops midway.
    editor.undoStack().undo();
    EXPECT_EQ(bytes(), before);
}

TEST_F(EditorTest, BatchCopyOnSideACountsOnFromTheSelectedName)
{
    for (int i = 0; i < 5; ++i)
        addItemWithPoint(std::u16string(1, char16_t(u'1' + i)), printedBox(i, 0, 2), u"A");
    editor.select(TreeSelection::outputItemAt(0));
    // From the first item with -1 as the last argument, all five items are copied 150 pixels (five
    // rows) down and appended; names count on from the selected "1" by n - s - 1 + k + 1 with n =
    // 5 and s = 0, giving 6 to 10.
    EXPECT_EQ(editor.copyOutputItems(down(150), false, -1), "");
    ASSERT_EQ(items().size(), 10u);
    for (int k = 0; k < 5; ++k) {
        const COutPutItem &copy = items()[5 + k];
        EXPECT_EQ(copy.name, k == 4 ? std::u16string(u"10") : std::u16string(1, char16_t(u'6' + k)));
        expectMargins(copy.recItems.at(0).sideA.at(0), printedBox(5 + k, 0, 1));
        // Copying on side A leaves side B empty on every copy.
        EXPECT_TRUE(copy.recItems[0].sideB.empty());
    }
}

TEST_F(EditorTest, BatchCopyFromTheMiddleWithLeadingNumbers)
{
    addItemWithPoint(u"1-1", printedBox(0, 0), u"A");
    addItemWithPoint(u"2-1", printedBox(1, 0), u"A");
    addItemWithPoint(u"3-12", printedBox(2, 0), u"A");
    editor.select(TreeSelection::outputItemAt(1));
    // With leading numbers, the copies of "2-1" and "3-12", shifted two columns right, are named
    // 3-1 and 4-12: the number before the separator rises by one and the rest of each source name
    // stays.
    editor.copyOutputItems(across(80), true, -1);
    ASSERT_EQ(items().size(), 5u);
    EXPECT_EQ(items()[3].name, u"3-1");
    EXPECT_EQ(items()[4].name, u"4-12");
    expectMargins(items()[4].recItems[0].sideA[0], printedBox(2, 2)); // on the outline: not fitted
    // Without leading numbers: the selected name counted on by n - s - 1 + k + 1.
    editor.select(TreeSelection::outputItemAt(3));
    // A zero shift puts the copies of items 3 and 4 on the same boxes; only the names differ,
    // "3-1" counted on by 5 - 3 - 1 + k + 1 = 2 + k.
    editor.copyOutputItems(across(0), false, -1);
    EXPECT_EQ(items()[5].name, u"3-3");
    EXPECT_EQ(items()[6].name, u"3-4");
}

TEST_F(EditorTest, BatchCopyOnSideBFillsTheFollowingBlock)
{
    for (int i = 0; i < 4; ++i)
        addItemWithPoint(std::u16string(1, char16_t(u'1' + i)), printedBox(i, 0), u"A");
    showSideB(true);
    for (int i = 0; i < 2; ++i) {
        editor.select(TreeSelection::recItemAt(i, 0));
        placePoint(printedBox(i, 3, 2), u"b");
    }
    // The default block end is 1 from item 0, whose side B run covers items 0 and 1, and 2 from
    // item 2, which has no side B point.
    EXPECT_EQ(defaultCopyEnd(doc(), 0), 1);
    EXPECT_EQ(defaultCopyEnd(doc(), 2), 2);
    editor.select(TreeSelection::outputItemAt(0));
    // The block of items 0 and 1 is copied 60 pixels (two rows) down onto the side B of items 2
    // and 3 instead of appending new items.
    EXPECT_EQ(editor.copyOutputItems(down(60), false, 1), "");
    for (int i = 2; i < 4; ++i) {
        ASSERT_EQ(items()[i].recItems[0].sideB.size(), 1u);
        expectMargins(items()[i].recItems[0].sideB[0], printedBox(i, 3, 1));
    }
    // All four items now hold side B points, so the default block from item 0 reaches item 3.
    EXPECT_EQ(defaultCopyEnd(doc(), 0), 3);

    // A block reaching past the last item stops at the first missing target.
    editor.select(TreeSelection::outputItemAt(1));
    const auto before = bytes();
    // Block 1 to 2 targets items 3 and 4; item 3 is filled, gaining a second side B point, before
    // the absent item 4 stops the copy with the error message.
    EXPECT_EQ(editor.copyOutputItems(down(30), false, 2), "遇到不适当的参数。");
    EXPECT_EQ(items()[3].recItems[0].sideB.size(), 2u);
    // One undo reverts the partial copy.
    editor.undoStack().undo();
    EXPECT_EQ(bytes(), before);
}

TEST_F(EditorTest, ProposedOffsetsOfOutputItemsUseTheirFirstPoints)
{
    addItemWithPoint(u"1", printedBox(0, 0), u"A");
    addItemWithPoint(u"2", printedBox(3, 2), u"A");
    // An output item's first point decides: item 0 proposes 11 and 17 from its own unfitted
    // outline box, item 1 its distance from item 0's first point, three rows and two columns or 90
    // and 80 pixels, and side B, with no points, the default.
    EXPECT_EQ(proposedOffsets(doc(), TreeSelection::outputItemAt(0), Side::A), (ProposedOffsets{11, 17}));
    EXPECT_EQ(proposedOffsets(doc(), TreeSelection::outputItemAt(1), Side::A), (ProposedOffsets{90, 80}));
    EXPECT_EQ(proposedOffsets(doc(), TreeSelection::outputItemAt(1), Side::B), (ProposedOffsets{}));
}

// What the generate dialog shows for each kind, and nothing at a node of another level.
TEST_F(EditorTest, GenerateProposalsNameTheNextItemOfTheSelectedKind)
{
    addItemWithPoint(u"Q09", printedBox(0, 0), u"A");
    addItemWithPoint(u"下一题", printedBox(1, 0), u"A");
    // Each case selects a node, sets which side is shown, and states whether the dialog offers the
    // kind, which name it proposes and whether that name can be edited.
    const struct
    {
        const char *name;
        TreeSelection selection;
        bool sideB;
        GenerateKind kind;
        bool available;
        std::u16string proposed;
        bool editable;
    } cases[] = {
        {"point", TreeSelection::pointAt(0, 0, 0), false, GenerateKind::Point, true, u"B", true},
        {"recognition item", TreeSelection::recItemAt(0, 0), false, GenerateKind::RecItem, true, u"识别项", false},
        {"output item on A", TreeSelection::outputItemAt(0), false, GenerateKind::OutputItem, true, u"Q10", true},
        {"output item on B", TreeSelection::outputItemAt(0), true, GenerateKind::OutputItem, true, u"下一题", false},
        {"last output item on B", TreeSelection::outputItemAt(1), true, GenerateKind::OutputItem, true, u"", false},
        {"point kind at an item", TreeSelection::outputItemAt(0), false, GenerateKind::Point, false, u"", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Side B visibility is switched per case because the proposal's side follows it.
        showSideB(c.sideB);
        const GenerateProposal proposal = proposeGenerate(doc(), c.selection, c.kind);
        EXPECT_EQ(proposal.available, c.available);
        EXPECT_EQ(proposal.name, c.proposed);
        EXPECT_EQ(proposal.nameEditable, c.editable);
        if (c.available)
            EXPECT_EQ(proposal.side, c.sideB ? Side::B : Side::A);
    }
}
