/*
 * Exercises the template editor's undo stack through the EditorTest fixture, judging each command
 * by the fixture's bytes() snapshot of the document. One table-driven test rebuilds the same
 * two-item document for every command and checks that undo and redo restore the bytes, the
 * selection, the side-B editing flag and the modified flag. The remaining tests cover the images
 * restored when a table deletion is undone, the empty history after newDocument, and which
 * commands hold the attached Word template in their undo data, read through
 * TemplateCommand::keptBlockBytes.
 */
#include "editorfixture.h"

#include "templatecommand.h"

#include <gtest/gtest.h>

#include <functional>

using namespace stenvo;
using namespace stenvo::testing;

namespace {

// One row of the command table: the name labels failures through SCOPED_TRACE, and the selection
// and side are applied to the freshly built document just before the command runs.
struct UndoCase
{
    const char *name;
    TreeSelection selection; // selected before the command
    // Passed to showSideB before the command, so the side-B editing flag that undo must restore
    // differs between otherwise equal cases.
    bool sideB;
    std::function<void(TemplateEditor &)> command;
};

} // namespace

// Every editing command, undone and redone, gives back the saved bytes of before and after.
TEST_F(EditorTest, UndoAndRedoOfEveryCommandRestoreTheSavedBytes)
{
    // Shared by the generate-next and copy-style cases; the lambdas capture it, fields and props
    // by reference, and all three outlive the loop.
    const PointOffsets down{30, 0, true, false};
    COutPutItem fields;
    fields.name = u"新";
    fields.surveyKey = 1;
    // editSideB is set here so that undoing setTableProperties must also put the side-B flag back,
    // which the check on editSideBBefore catches.
    TableProperties props;
    props.name = u"改名";
    props.description = u"描述";
    props.editSideB = true;
    props.abMarkMode = true;
    props.expandWidthPercent = 10;
    const UndoCase cases[] = {
        {"insert output item", TreeSelection::outputItemAt(0), false,
         [&](TemplateEditor &e) { e.insertOutputItem(Placement::Before, fields); }},
        {"edit output item", TreeSelection::outputItemAt(1), false,
         [&](TemplateEditor &e) { e.editOutputItem(fields); }},
        {"delete output item", TreeSelection::outputItemAt(0), false, [](TemplateEditor &e) { e.deleteOutputItem(); }},
        {"insert recognition item", TreeSelection::recItemAt(0, 0), false,
         [](TemplateEditor &e) { e.insertRecItem(Placement::After); }},
        {"delete recognition item", TreeSelection::recItemAt(1, 0), false,
         [](TemplateEditor &e) { e.deleteRecItem(); }},
        {"double-click point", TreeSelection::pointAt(0, 0, 0), false,
         [](TemplateEditor &e) { e.insertPointAt(337, 597, u"Q"); }},
        {"double-click point on B", TreeSelection::recItemAt(1, 0), true,
         [](TemplateEditor &e) { e.insertPointAt(140, 300, u"b"); }},
        {"edit point", TreeSelection::pointAt(1, 0, 0), false, [](TemplateEditor &e) { e.editPoint(u"值"); }},
        {"delete point", TreeSelection::pointAt(0, 0, 0), true, [](TemplateEditor &e) { e.deletePoint(); }},
        {"next point", TreeSelection::pointAt(0, 0, 0), false,
         [&](TemplateEditor &e) { e.generateNextPoint(u"B", down); }},
        {"next recognition item", TreeSelection::recItemAt(0, 0), false,
         [&](TemplateEditor &e) { e.generateNextRecItem(down); }},
        {"next output item", TreeSelection::outputItemAt(0), false,
         [&](TemplateEditor &e) { e.generateNextOutputItem(u"2", down); }},
        {"next output item on B", TreeSelection::outputItemAt(0), true,
         [&](TemplateEditor &e) { e.generateNextOutputItem(u"2", down); }},
        {"batch copy", TreeSelection::outputItemAt(0), false,
         [&](TemplateEditor &e) {
             e.copyOutputItems(PointOffsets{60, 0, true, false}, false, -1);
         }},
        {"batch copy on B", TreeSelection::outputItemAt(0), true,
         [&](TemplateEditor &e) {
             e.copyOutputItems(PointOffsets{30, 0, true, false}, false, 0);
         }},
        {"place box", TreeSelection::pointAt(1, 0, 0), false,
         [](TemplateEditor &e) {
             e.placeBox(PixelBox{400, 430, 300, 340});
         }},
        {"table properties", TreeSelection::table(), false, [&](TemplateEditor &e) { e.setTableProperties(props); }},
        {"attach word template", TreeSelection::table(), false,
         [](TemplateEditor &e) {
             // A different template from the {7, 8, 9, 0} set up below, so the saved bytes are
             // bound to change.
             e.attachWordTemplate(u"w", {1, 2, 3});
         }},
        {"delete table", TreeSelection::table(), false, [](TemplateEditor &e) { e.deleteTable(); }},
    };
    for (const UndoCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new document and a re-run fixture setup, so earlier cases leave
        // nothing behind.
        editor.newDocument();
        SetUp();
        // Two output items with a point each, a side-B point on the first recognition item and an
        // attached template give every command in the table something to insert next to, edit or
        // delete.
        addItemWithPoint(u"1", printedBox(0, 0, 2), u"A");
        addItemWithPoint(u"2", printedBox(1, 0, 2), u"A");
        showSideB(true);
        editor.select(TreeSelection::recItemAt(0, 0));
        placePoint(printedBox(0, 3, 2), u"b");
        doc().content().wordTemplateName = u"卷";
        doc().content().wordTemplate = {7, 8, 9, 0};
        showSideB(c.sideB);
        editor.select(c.selection);
        // Drops the setup's own commands, so the single-entry check below counts only the command
        // under test.
        editor.undoStack().clear();

        const auto before = bytes();
        const auto editSideBBefore = doc().editorState().editSideB;
        c.command(editor);
        const auto after = bytes();
        // A command that changed nothing would make every later equality hold trivially.
        ASSERT_NE(after, before);
        ASSERT_EQ(editor.undoStack().count(), 1);
        EXPECT_TRUE(doc().isModified());
        editor.undoStack().undo();
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(editor.selection(), c.selection);
        EXPECT_EQ(doc().editorState().editSideB, editSideBBefore);
        // Undoing the only command brings the document back to the unmodified state it had after
        // the history was cleared.
        EXPECT_FALSE(doc().isModified());
        editor.undoStack().redo();
        EXPECT_EQ(bytes(), after);
        // A second undo after the redo shows that the command can be applied and reverted again,
        // not just once.
        editor.undoStack().undo();
        EXPECT_EQ(bytes(), before);
    }
}

// Deleting the table clears sheet A's image; undo must restore the image, the frame and the stored
// image bytes the fixture set up.
TEST_F(EditorTest, DeleteTableUndoBringsBackTheImages)
{
    addItemWithPoint(u"1", printedBox(0, 0), u"A");
    editor.deleteTable();
    EXPECT_FALSE(doc().sheet(Side::A).image.has_value());
    editor.undoStack().undo();
    ASSERT_TRUE(doc().sheet(Side::A).image.has_value());
    EXPECT_EQ(doc().sheet(Side::A).frame, kFrame);
    EXPECT_EQ(doc().content().imageA, (std::vector<std::uint8_t>{1, 2, 3}));
}

// newDocument discards the history left by the previous document and starts unmodified.
TEST_F(EditorTest, OpeningAFileStartsWithNothingToUndo)
{
    addItemWithPoint(u"1", printedBox(0, 0), u"A");
    EXPECT_TRUE(editor.undoStack().canUndo());
    editor.newDocument();
    EXPECT_FALSE(editor.undoStack().canUndo());
    EXPECT_FALSE(doc().isModified());
}

// The attached Word template stays out of the undo history of the commands that leave it
// alone (a large one would otherwise be copied twice into each of a hundred steps), and
// undo and redo still put back the right one on either side of the commands that change it.
TEST_F(EditorTest, OnlyCommandsThatChangeTheWordTemplateKeepItForUndo)
{
    // The stored template carries one trailing zero byte after the attached data, as the {1, 2} to
    // {1, 2, 0} check below shows, so the expected copy adds it.
    const std::vector<std::uint8_t> large(5 * 1024 * 1024, 0x5a);
    std::vector<std::uint8_t> stored = large;
    stored.push_back(0);
    editor.attachWordTemplate(u"大", large);
    addItemWithPoint(u"1", printedBox(0, 0), u"A");
    editor.select(TreeSelection::pointAt(0, 0, 0));
    editor.generateNextPoint(u"B", PointOffsets{0, 40, false, true});
    editor.attachWordTemplate(u"小", {1, 2});
    editor.deleteTable();

    const QUndoStack &stack = editor.undoStack();
    ASSERT_EQ(stack.count(), 7); // attach, insert item, insert recognition item, point, next point, attach, delete
    std::vector<std::size_t> kept;
    for (int i = 0; i < stack.count(); ++i)
        kept.push_back(dynamic_cast<const TemplateCommand *>(stack.command(i))->keptBlockBytes());
    // The first attach replaced an empty template, so what it keeps is at least the new 5 MiB
    // block.
    EXPECT_GE(kept[0], large.size());
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(kept[i], 0u) << "command " << i;
    EXPECT_GE(kept[5], large.size()); // the template it replaced
    EXPECT_GE(kept[6], 3u);           // the template it cleared (and the images)

    const auto wordTemplate = [this] { return doc().content().wordTemplate; };
    EXPECT_TRUE(wordTemplate().empty());
    editor.undoStack().undo(); // delete table
    EXPECT_EQ(wordTemplate(), (std::vector<std::uint8_t>{1, 2, 0}));
    editor.undoStack().undo(); // second attach
    EXPECT_EQ(wordTemplate(), stored);
    EXPECT_EQ(doc().content().wordTemplateName, u"大");
    // Undoing the generated point leaves the single point that was placed, while the large
    // template stays attached.
    editor.undoStack().undo(); // next point
    EXPECT_EQ(items()[0].recItems[0].sideA.size(), 1u);
    EXPECT_EQ(wordTemplate(), stored);
    // setIndex(0) undoes all seven commands at once; setIndex(6) then redoes the first six,
    // leaving the table deletion undone, so the small template and both side-A points are present.
    editor.undoStack().setIndex(0);
    EXPECT_TRUE(wordTemplate().empty());
    EXPECT_TRUE(items().empty());
    editor.undoStack().setIndex(6);
    EXPECT_EQ(wordTemplate(), (std::vector<std::uint8_t>{1, 2, 0}));
    EXPECT_EQ(items()[0].recItems[0].sideA.size(), 2u);
}
