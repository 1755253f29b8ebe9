/*
 * Holds the open template and drives its lifecycle. open reads a TplFile into TemplateContent,
 * then runPostLoad decodes each side's image and frame into m_sideA and m_sideB. rebuildPointBoxes
 * uses those images and frames to recompute and measure the point boxes. Undo keeps a single copy
 * of the output items.
 */
#include "cstenvodoc.h"

#include "boxgeometry.h"
#include "tplfile.h"

#include "imaging/boxmeasurement.h"
#include "imaging/sidepipeline.h"

namespace stenvo {

Side CStenvoDoc::sideShown() const
{
    // Falls back to A when the table has no secondary side, even if editSideB is set.
    return m_editor.editSideB && m_content.hasSecondary ? Side::B : Side::A;
}

void CStenvoDoc::clearContents()
{
    m_content.clearContents();
    m_sideA.image.reset();
    m_sideB.image.reset();
}

void CStenvoDoc::newDocument()
{
    clearContents();
    m_modified = false;
}

CStenvoDoc::OpenResult CStenvoDoc::open(const std::filesystem::path &path)
{
    OpenResult result;
    TplFile file(m_decoder);
    TemplateContent loaded;
    if (!file.read(path, loaded)) {
        // The document is reset to an empty one, A/B mark included.
        m_content = TemplateContent{};
        m_sideA = SheetSide{};
        m_sideB = SheetSide{};
        m_undoSnapshot.reset();
        m_modified = false;
        result.error = file.errorString();
        return result;
    }
    m_content = std::move(loaded);
    // The old snapshot holds the previous file's items and would otherwise restore them here.
    m_undoSnapshot.reset();
    m_modified = false;
    result.opened = true;
    result.imagesReady = runPostLoad();
    return result;
}

bool CStenvoDoc::save(const std::filesystem::path &path, std::string &error)
{
    TplFile file;
    if (!file.write(path, m_content)) {
        error = file.errorString();
        return false;
    }
    error.clear();
    m_modified = false;
    return true;
}

bool CStenvoDoc::runPostLoad()
{
    // Both sides are reset first, so a failure leaves no image or frame from an earlier file. When
    // only side B fails, side A stays prepared.
    m_sideA = SheetSide{};
    m_sideB = SheetSide{};
    ReloadedSide a = reloadSide(m_content.imageA);
    if (!a.ok)
        return false;
    m_sideA.image = std::move(a.image);
    m_sideA.frame = a.frame;
    if (m_content.hasSecondary) {
        ReloadedSide b = reloadSide(m_content.imageB);
        if (!b.ok)
            return false;
        m_sideB.image = std::move(b.image);
        m_sideB.frame = b.frame;
    }
    return true;
}

void CStenvoDoc::rebuildPointBoxes(Side side)
{
    const SheetSide &sheetSide = sheet(side);
    for (COutPutItem &item : m_content.outputItems) {
        for (CRecItem &rec : item.recItems) {
            for (RecPoint &point : rec.points(side)) {
                point.selected = 1;
                // Only the pixel fields change, and the margins stay as they were. With a top
                // margin of 0.2, frame height 500 and T 100, top becomes 201.
                const PixelBox box = rebuildBoxFromMargins(sheetSide.frame, point.geometry);
                point.geometry.top = box.top;
                point.geometry.bottom = box.bottom;
                point.geometry.left = box.left;
                point.geometry.right = box.right;
                // found is 0 when the side has no decoded image.
                point.found = sheetSide.image && measureBox(*sheetSide.image, box).result ? 1 : 0;
            }
        }
    }
}

void CStenvoDoc::takeUndoSnapshot()
{
    m_undoSnapshot = m_content.outputItems;
}

bool CStenvoDoc::undo()
{
    if (!m_undoSnapshot)
        return false;
    // The snapshot is copied, not moved, so undoing again restores the same items.
    m_content.outputItems = *m_undoSnapshot;
    m_modified = true;
    return true;
}

} // namespace stenvo
