#pragma once

#include "legacytextdecoder.h"
#include "side.h"
#include "templatecontent.h"

#include "imaging/greyimage.h"
#include "imaging/tableframe.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace stenvo {

// The decoded image of one side and its table frame; run-time state, never stored.
struct SheetSide
{
    std::optional<GreyImage> image; // 8-bit grey; absent without side or when decoding failed
    TableFrame frame;               // -1 until detected
};

// Editing state of the open template that the file does not keep.
struct EditorState
{
    bool editSideB = false;  // the editor shows and edits side B
    bool abMarkMode = false; // the next box drawn on side B sets the A/B mark
    bool abMarkInked = true; // the last measurement of the A/B mark found ink and a clean outline
    double expandHorizontal = 0.1;
    double expandVertical = 0.1;
};

// The open template: its stored content, the decoded side images with their frames,
// the editing state, the one-level undo snapshot and the modified flag.
class CStenvoDoc
{
public:
    // The outcome of opening a file. `opened` false means the file could not be read
    // (message in `error`, the document is then empty); `imagesReady` false means the
    // post-load step failed and the views show no sheet (no tree rebuild).
    struct OpenResult
    {
        bool opened = false;
        bool imagesReady = false;
        std::string error;
    };

    TemplateContent &content() { return m_content; }
    const TemplateContent &content() const { return m_content; }
    SheetSide &sheet(Side side) { return side == Side::A ? m_sideA : m_sideB; }
    const SheetSide &sheet(Side side) const { return side == Side::A ? m_sideA : m_sideB; }
    EditorState &editorState() { return m_editor; }
    const EditorState &editorState() const { return m_editor; }

    // Side B when it is being edited and the table has one, else side A.
    Side sideShown() const;

    // Empties the stored content (the A/B mark stays) and discards both decoded images.
    void clearContents();
    // File, New: clear contents and start unmodified.
    void newDocument();

    // Reads the file and runs the post-load step. A file that cannot be read leaves
    // an empty document; a failed post-load step still leaves the file open.
    OpenResult open(const std::filesystem::path &path);
    // Writes the stored content atomically; on failure `error` holds the message.
    bool save(const std::filesystem::path &path, std::string &error);

    // Decodes the stored side images and detects their frames. False when side A
    // (or side B of a two-sided table) could not be prepared; that image is discarded.
    bool runPostLoad();

    // The tree-rebuild pass over the points of `side`: each point becomes selected,
    // its pixel box is recomputed from its margins (T + 1, L + 1) and `found` is the
    // box measurement result on the side's decoded image.
    void rebuildPointBoxes(Side side);

    // One-level undo: the snapshot is a deep copy of the output items.
    void takeUndoSnapshot();
    bool hasUndoSnapshot() const { return m_undoSnapshot.has_value(); }
    // Puts a copy of the snapshot in place of the output items; the snapshot stays.
    bool undo();

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // The decoder for 8-bit texts of older files; GBK unless set.
    void setLegacyTextDecoder(LegacyTextDecoder decoder) { m_decoder = std::move(decoder); }

private:
    TemplateContent m_content;
    SheetSide m_sideA;
    SheetSide m_sideB;
    EditorState m_editor;
    std::optional<std::vector<COutPutItem>> m_undoSnapshot;
    bool m_modified = false;
    LegacyTextDecoder m_decoder;
};

} // namespace stenvo
