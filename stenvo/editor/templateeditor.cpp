/*
 * Holds the open template: the document, its file path, the settings, the undo stack and the tree
 * selection. Each editing method builds a TemplateCommand and hands it to push(), which runs it
 * once and either drops it (nothing changed) or stacks it. Every index change of the stack sets
 * the document's modified flag from the clean state and emits templateChanged. New, open and
 * new-table reset the history and the selection, and signal a tree rebuild.
 */
#include "templateeditor.h"

#include "attachwordtemplate.h"
#include "boxplacement.h"
#include "copyoutputitems.h"
#include "deleteoutputitem.h"
#include "deletepoint.h"
#include "deleterecitem.h"
#include "deletetable.h"
#include "editoutputitem.h"
#include "editpoint.h"
#include "generatenextoutputitem.h"
#include "generatenextpoint.h"
#include "generatenextrecitem.h"
#include "insertoutputitem.h"
#include "insertpoint.h"
#include "insertrecitem.h"
#include "placebox.h"
#include "settableproperties.h"

namespace stenvo {

namespace {

// Undo keeps copies of the output items; a bound keeps memory in check on large sheets.
constexpr int kUndoLimit = 100;

} // namespace

TemplateEditor::TemplateEditor(QObject *parent)
    : QObject(parent)
{
    // Older commands beyond this count are dropped from the stack, so they can no longer be
    // undone.
    m_undoStack.setUndoLimit(kUndoLimit);
    // The index changes on push, undo and redo; the document is modified exactly when the index is
    // not the clean one.
    connect(&m_undoStack, &QUndoStack::indexChanged, this, [this] {
        m_doc.setModified(!m_undoStack.isClean());
        emit templateChanged();
    });
}

// Runs the effects directly on the document, outside the undo stack; returns where the view should
// scroll, if anywhere.
std::optional<ScrollTarget> TemplateEditor::select(const TreeSelection &selection)
{
    m_selection = selection;
    return applySelectionEffects(m_doc, selection, m_settings.expandHorizontal(), m_settings.expandVertical());
}

void TemplateEditor::restoreSelection(const TreeSelection &selection)
{
    m_selection = selection;
    emit selectionRestored();
}

void TemplateEditor::startHistory()
{
    // The empty stack is marked clean, so undoing back to it later reads as unmodified.
    m_undoStack.clear();
    m_undoStack.setClean();
    m_selection = TreeSelection::none();
    emit treeReset();
}

std::u16string TemplateEditor::titleName() const
{
    // A table named "" shows "无标题"; any other name shows as it is.
    return m_doc.content().name.empty() ? u"无标题" : m_doc.content().name;
}

std::u16string TemplateEditor::documentName() const
{
    // Only the file's name, without its folder.
    return m_filePath.empty() ? titleName() : m_filePath.filename().u16string();
}

void TemplateEditor::newDocument()
{
    m_doc.newDocument();
    m_filePath.clear();
    startHistory();
}

CStenvoDoc::OpenResult TemplateEditor::open(const std::filesystem::path &path)
{
    // The path is kept only when the file opened; point boxes are rebuilt only when its images are
    // ready.
    const CStenvoDoc::OpenResult result = m_doc.open(path);
    m_filePath = result.opened ? path : std::filesystem::path();
    if (result.imagesReady)
        m_doc.rebuildPointBoxes(m_doc.sideShown());
    startHistory();
    // The flag is cleared explicitly after the history reset, which leaves the stack at its clean
    // index.
    m_doc.setModified(false);
    return result;
}

bool TemplateEditor::save(const std::filesystem::path &path, std::string &error)
{
    // On failure the path and the clean index stay as they were and `error` holds the reason.
    if (!m_doc.save(path, error))
        return false;
    m_filePath = path;
    m_undoStack.setClean();
    return true;
}

bool TemplateEditor::createNewTable(const NewTableFields &fields, const GreyImage &pictureA, const GreyImage *pictureB)
{
    // The file path is cleared and the history reset even when the table is not ready; only the
    // boxes rebuild depends on it.
    const bool ready = stenvo::createNewTable(m_doc, fields, pictureA, pictureB);
    m_filePath.clear();
    if (ready)
        m_doc.rebuildPointBoxes(m_doc.sideShown());
    startHistory();
    // A new table is unsaved work until it is written, whatever is undone.
    m_undoStack.resetClean();
    m_doc.setModified(true);
    return ready;
}

void TemplateEditor::rebuildTree()
{
    m_doc.rebuildPointBoxes(m_doc.sideShown());
    emit treeReset();
}

std::string TemplateEditor::push(TemplateCommand *command)
{
    // push() runs redo() and deletes an obsolete command, so read the message first.
    command->redo();
    const std::string message = command->message();
    // No indexChanged fires for a command that never enters the stack, so templateChanged is
    // emitted here.
    if (command->isObsolete()) {
        delete command;
        emit templateChanged();
        return message;
    }
    // Already applied: the stack's own redo() on push only restores the same state.
    m_undoStack.push(command);
    return message;
}

void TemplateEditor::insertOutputItem(Placement placement, const COutPutItem &fields)
{
    // The message from push() is dropped by the commands that return nothing.
    push(new InsertOutputItem(*this, placement, fields));
}

void TemplateEditor::editOutputItem(const COutPutItem &fields)
{
    push(new EditOutputItem(*this, fields));
}

void TemplateEditor::deleteOutputItem()
{
    push(new DeleteOutputItem(*this));
}

void TemplateEditor::insertRecItem(Placement placement)
{
    push(new InsertRecItem(*this, placement));
}

void TemplateEditor::deleteRecItem()
{
    push(new DeleteRecItem(*this));
}

void TemplateEditor::insertPointAt(int x, int y, const std::optional<std::u16string> &value)
{
    push(new InsertPoint(*this, x, y, value));
}

void TemplateEditor::editPoint(const std::u16string &value)
{
    push(new EditPoint(*this, value));
}

void TemplateEditor::deletePoint()
{
    push(new DeletePoint(*this));
}

std::string TemplateEditor::generateNextPoint(const std::u16string &value, const PointOffsets &offsets)
{
    return push(new GenerateNextPoint(*this, value, offsets));
}

std::string TemplateEditor::generateNextRecItem(const PointOffsets &offsets)
{
    return push(new GenerateNextRecItem(*this, offsets));
}

std::string TemplateEditor::generateNextOutputItem(const std::u16string &name, const PointOffsets &offsets)
{
    return push(new GenerateNextOutputItem(*this, name, offsets));
}

std::string TemplateEditor::generateNext(GenerateKind kind, const std::u16string &name, const PointOffsets &offsets)
{
    switch (kind) {
    case GenerateKind::Point:
        return generateNextPoint(name, offsets);
    case GenerateKind::RecItem:
        return generateNextRecItem(offsets);
    case GenerateKind::OutputItem:
        return generateNextOutputItem(name, offsets);
    }
    // Reached only for a value outside the three kinds; gives no message.
    return {};
}

std::string TemplateEditor::copyOutputItems(const PointOffsets &offsets, bool leadingNumber, int lastItem)
{
    return push(new CopyOutputItems(*this, offsets, leadingNumber, lastItem));
}

bool TemplateEditor::placeBox(const PixelBox &box)
{
    // Only with the A/B mark mode on or a point selected does a drawn box mean anything; otherwise
    // nothing is pushed.
    const bool concerned = m_doc.editorState().abMarkMode || m_selection.level == NodeLevel::Point;
    if (!concerned)
        return false;
    push(new PlaceBox(*this, box));
    // The box size is remembered against the frame of side B in A/B mark mode, else of the side
    // shown, even when the command changed nothing.
    const Side side = m_doc.editorState().abMarkMode ? Side::B : m_doc.sideShown();
    rememberBoxSize(m_settings, m_doc.sheet(side).frame, box);
    return true;
}

void TemplateEditor::setTableProperties(const TableProperties &properties)
{
    // The expand percentages go to the settings directly, outside the undo stack, so undo does not
    // bring them back.
    m_settings.expandWidthPercent = properties.expandWidthPercent;
    m_settings.expandHeightPercent = properties.expandHeightPercent;
    push(new SetTableProperties(*this, properties));
}

// Collects fields from three places: the content, the editor state and the settings.
TableProperties TemplateEditor::tableProperties() const
{
    const TemplateContent &c = m_doc.content();
    TableProperties p;
    p.name = c.name;
    p.description = c.description;
    p.matchType = c.matchType;
    p.templateNumber = c.templateNumber;
    p.wordTemplateName = c.wordTemplateName;
    p.loginAddress = c.loginAddress;
    p.editSideB = m_doc.editorState().editSideB;
    p.abMarkMode = m_doc.editorState().abMarkMode;
    p.expandWidthPercent = m_settings.expandWidthPercent;
    p.expandHeightPercent = m_settings.expandHeightPercent;
    return p;
}

void TemplateEditor::showSide(bool sideB)
{
    TableProperties p = tableProperties();
    p.editSideB = sideB;
    // Showing side A turns the A/B mark mode off; showing side B keeps it as it was.
    p.abMarkMode = sideB && p.abMarkMode;
    setTableProperties(p);
}

void TemplateEditor::deleteTable()
{
    push(new DeleteTable(*this));
    // The tree is rebuilt even when the command changed nothing.
    emit treeReset();
}

void TemplateEditor::attachWordTemplate(const std::u16string &name, const std::vector<std::uint8_t> &bytes)
{
    push(new AttachWordTemplate(*this, name, bytes));
}

} // namespace stenvo
