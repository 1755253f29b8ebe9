#pragma once

#include "cstenvodoc.h"
#include "treeselection.h"

#include <QUndoCommand>

#include <optional>
#include <string>

namespace stenvo {

class TemplateEditor;

// The parts of the document an editing command may change, kept before and after it
// so that undo and redo put back exactly what was there. The large byte blocks are kept
// only by the commands that change them: the side images by those that discard them,
// the attached Word template by those that replace or clear it.
struct TemplateState
{
    TemplateContent content; // without the stored images and the Word template unless kept
    EditorState editor;
    bool withImages = false;
    bool withWordTemplate = false;
    SheetSide sideA;
    SheetSide sideB;

    // Bytes of the images and the Word template held here.
    std::size_t blockBytes() const;
};

// Base of every command that changes the template. The first redo() runs apply() on
// the document, then the selection effects of the node it selects; later redo() and
// undo() restore the states recorded around that first run. A command that changed
// nothing makes itself obsolete, so the undo stack drops it.
class TemplateCommand : public QUndoCommand
{
public:
    TemplateCommand(TemplateEditor &editor, const QString &text);

    void redo() override;
    void undo() override;

    // The message of the first run when the command stopped early ("遇到不适当的参数。").
    const std::string &message() const { return m_message; }
    // Bytes of images and Word templates this command keeps for undo and redo.
    std::size_t keptBlockBytes() const { return m_before.blockBytes() + m_after.blockBytes(); }

protected:
    // Changes the document and sets `selection` to the node that is selected afterwards.
    virtual void apply(CStenvoDoc &doc, TreeSelection &selection) = 0;
    // Commands that clear the stored images keep them for undo.
    virtual bool changesImages() const { return false; }
    // Commands that attach or clear the Word template keep it for undo.
    virtual bool changesWordTemplate() const { return false; }
    // Moves the selection to another node; its selection effects run after apply().
    void selectNode(TreeSelection &selection, const TreeSelection &node)
    {
        selection = node;
        m_selectsNode = true;
    }
    // Stops with a message; what was changed before stays and is undone as a whole.
    void setMessage(std::string message) { m_message = std::move(message); }

    TemplateEditor &m_editor;

private:
    TemplateState capture(const CStenvoDoc &doc) const;
    void restore(CStenvoDoc &doc, const TemplateState &state, const TreeSelection &selection);

    bool m_applied = false;
    bool m_selectsNode = false;
    TemplateState m_before;
    TemplateState m_after;
    TreeSelection m_selectionBefore;
    TreeSelection m_selectionAfter;
    std::string m_message;
};

// Message of a generate or copy command whose target item does not exist.
inline constexpr const char *kBadParameterMessage = "遇到不适当的参数。";

} // namespace stenvo
