/*
 * Records the document around the first run of an editing command, and puts that record back on
 * later undo and redo. capture() copies the content, the editor state and, only for commands that
 * change them, both sheet sides. SetAsideBlocks swaps the image and Word template bytes out of the
 * content during a copy, so a command that does not touch them holds empty vectors instead of
 * copies. redo() runs apply() once and makes the command obsolete when the document ends up
 * unchanged.
 */
#include "templatecommand.h"

#include "selectioneffects.h"
#include "templateeditor.h"

namespace stenvo {

namespace {

// Only these five fields decide whether the command changed the editor state.
bool sameEditorState(const EditorState &a, const EditorState &b)
{
    return a.editSideB == b.editSideB && a.abMarkMode == b.abMarkMode && a.abMarkInked == b.abMarkInked
           && a.expandHorizontal == b.expandHorizontal && a.expandVertical == b.expandVertical;
}

// Two missing images count as equal and a missing one never equals a present one; otherwise size
// and every pixel byte must match.
bool sameImage(const std::optional<GreyImage> &a, const std::optional<GreyImage> &b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->width == b->width && a->height == b->height && a->pixels == b->pixels;
}

} // namespace

TemplateCommand::TemplateCommand(TemplateEditor &editor, const QString &text)
    : QUndoCommand(text)
    , m_editor(editor)
{
}

namespace {

// The byte blocks a state leaves out, moved aside and back around a copy of the rest.
class SetAsideBlocks
{
public:
    // The member vectors start empty, so after the swap the content holds empty blocks where it is
    // set aside, and a copy of it leaves them out.
    SetAsideBlocks(TemplateContent &content, bool keepImages, bool keepWordTemplate)
        : m_content(content)
        , m_asideImages(!keepImages)
        , m_asideWordTemplate(!keepWordTemplate)
    {
        swapBlocks();
    }
    // A second swap of the same pairs puts every block back, also when the scope is left by an
    // exception.
    ~SetAsideBlocks() { swapBlocks(); }

private:
    void swapBlocks()
    {
        if (m_asideImages) {
            m_imageA.swap(m_content.imageA);
            m_imageB.swap(m_content.imageB);
        }
        if (m_asideWordTemplate)
            m_word.swap(m_content.wordTemplate);
    }

    TemplateContent &m_content;
    bool m_asideImages;
    bool m_asideWordTemplate;
    std::vector<std::uint8_t> m_imageA, m_imageB, m_word;
};

// Zero for a side without an image.
std::size_t pixelBytes(const SheetSide &side)
{
    return side.image ? side.image->pixels.size() : 0;
}

} // namespace

// The content's image and Word template blocks are empty unless the state keeps them, so they add
// nothing then.
std::size_t TemplateState::blockBytes() const
{
    return content.imageA.size() + content.imageB.size() + content.wordTemplate.size() + pixelBytes(sideA)
           + pixelBytes(sideB);
}

TemplateState TemplateCommand::capture(const CStenvoDoc &doc) const
{
    TemplateState state;
    state.withImages = changesImages();
    state.withWordTemplate = changesWordTemplate();
    {
        // Copy everything but the blocks the command never touches.
        auto &content = const_cast<TemplateContent &>(doc.content());
        const SetAsideBlocks aside(content, state.withImages, state.withWordTemplate);
        state.content = content;
    }
    if (state.withImages) {
        state.sideA = doc.sheet(Side::A);
        state.sideB = doc.sheet(Side::B);
    }
    state.editor = doc.editorState();
    return state;
}

// Here the document's own blocks are swapped out, the assignment writes the state's empty blocks,
// and the destructor swaps the document's blocks back in, so blocks the state does not hold
// survive.
void TemplateCommand::restore(CStenvoDoc &doc, const TemplateState &state, const TreeSelection &selection)
{
    {
        // The blocks the state does not hold stay as they are in the document.
        TemplateContent &content = doc.content();
        const SetAsideBlocks aside(content, state.withImages, state.withWordTemplate);
        content = state.content;
    }
    if (state.withImages) {
        doc.sheet(Side::A) = state.sideA;
        doc.sheet(Side::B) = state.sideB;
    }
    doc.editorState() = state.editor;
    // Sets the selection and signals it, without running any selection effect.
    m_editor.restoreSelection(selection);
}

void TemplateCommand::redo()
{
    CStenvoDoc &doc = m_editor.document();
    // Later runs only put back the state recorded after the first run; apply() is never run twice.
    if (m_applied) {
        restore(doc, m_after, m_selectionAfter);
        return;
    }
    m_applied = true;
    // Captured before apply() so undo can return to it, and with the same kept blocks as m_after.
    m_before = capture(doc);
    m_selectionBefore = m_editor.selection();
    TreeSelection selection = m_selectionBefore;
    apply(doc, selection);
    // Selection effects run only when apply() called selectNode().
    if (m_selectsNode) {
        const EditorSettings &settings = m_editor.settings();
        applySelectionEffects(doc, selection, settings.expandHorizontal(), settings.expandVertical());
    }
    m_after = capture(doc);
    m_selectionAfter = selection;
    // The images are compared only when the command keeps them; an obsolete command is deleted by
    // TemplateEditor::push instead of entering the undo stack.
    if (m_after.content == m_before.content && sameEditorState(m_after.editor, m_before.editor)
        && (!m_after.withImages
            || (sameImage(m_after.sideA.image, m_before.sideA.image)
                && sameImage(m_after.sideB.image, m_before.sideB.image)))) {
        setObsolete(true);
    }
    // Even the first run tells the views about the new selection.
    m_editor.restoreSelection(selection);
}

void TemplateCommand::undo()
{
    restore(m_editor.document(), m_before, m_selectionBefore);
}

} // namespace stenvo
