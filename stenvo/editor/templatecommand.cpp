#include "templatecommand.h"

#include "selectioneffects.h"
#include "templateeditor.h"

namespace stenvo {

namespace {

bool sameEditorState(const EditorState &a, const EditorState &b)
{
    return a.editSideB == b.editSideB && a.abMarkMode == b.abMarkMode && a.abMarkInked == b.abMarkInked
           && a.expandHorizontal == b.expandHorizontal && a.expandVertical == b.expandVertical;
}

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

TemplateState TemplateCommand::capture(const CStenvoDoc &doc) const
{
    TemplateState state;
    state.withImages = changesImages();
    // Copy everything but the image blocks, which most commands never touch.
    auto &content = const_cast<TemplateContent &>(doc.content());
    std::vector<std::uint8_t> imageA, imageB;
    if (!state.withImages) {
        imageA.swap(content.imageA);
        imageB.swap(content.imageB);
    }
    state.content = content;
    if (!state.withImages) {
        imageA.swap(content.imageA);
        imageB.swap(content.imageB);
    } else {
        state.sideA = doc.sheet(Side::A);
        state.sideB = doc.sheet(Side::B);
    }
    state.editor = doc.editorState();
    return state;
}

void TemplateCommand::restore(CStenvoDoc &doc, const TemplateState &state, const TreeSelection &selection)
{
    TemplateContent &content = doc.content();
    if (state.withImages) {
        content = state.content;
        doc.sheet(Side::A) = state.sideA;
        doc.sheet(Side::B) = state.sideB;
    } else {
        std::vector<std::uint8_t> imageA, imageB;
        imageA.swap(content.imageA);
        imageB.swap(content.imageB);
        content = state.content;
        content.imageA.swap(imageA);
        content.imageB.swap(imageB);
    }
    doc.editorState() = state.editor;
    m_editor.restoreSelection(selection);
}

void TemplateCommand::redo()
{
    CStenvoDoc &doc = m_editor.document();
    if (m_applied) {
        restore(doc, m_after, m_selectionAfter);
        return;
    }
    m_applied = true;
    m_before = capture(doc);
    m_selectionBefore = m_editor.selection();
    TreeSelection selection = m_selectionBefore;
    apply(doc, selection);
    if (m_selectsNode) {
        const EditorSettings &settings = m_editor.settings();
        applySelectionEffects(doc, selection, settings.expandHorizontal(), settings.expandVertical());
    }
    m_after = capture(doc);
    m_selectionAfter = selection;
    if (m_after.content == m_before.content && sameEditorState(m_after.editor, m_before.editor)
        && (!m_after.withImages
            || (sameImage(m_after.sideA.image, m_before.sideA.image)
                && sameImage(m_after.sideB.image, m_before.sideB.image)))) {
        setObsolete(true);
    }
    m_editor.restoreSelection(selection);
}

void TemplateCommand::undo()
{
    restore(m_editor.document(), m_before, m_selectionBefore);
}

} // namespace stenvo
