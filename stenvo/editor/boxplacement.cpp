/*
 * Stores boxes the user draws or clicks into the template and remembers their size for the next
 * box. Each box is converted to margin geometry with computeBoxGeometry and measured with
 * measureOnSide; a result together with outlineClean sets the found or inked flag. The A/B mark is
 * always placed and measured on side B, whatever side is shown. The mark is written into the
 * document content and its inked flag into the editor state.
 */
#include "boxplacement.h"

#include "boxfitting.h"
#include "selectioneffects.h"

namespace stenvo {

bool applyBoxToTemplate(CStenvoDoc &doc, const TreeSelection &selection, const PixelBox &box)
{
    EditorState &state = doc.editorState();
    // In A/B mark mode the selection is ignored and the call always reports success.
    if (state.abMarkMode) {
        const SheetSide &sideB = doc.sheet(Side::B);
        doc.content().abMark = computeBoxGeometry(sideB.frame, box);
        const BoxMeasurement m = measureOnSide(sideB, box);
        state.abMarkInked = m.result && m.outlineClean;
        return true;
    }
    if (selection.level != NodeLevel::Point || !selectionExists(doc, selection))
        return false;
    const Side side = doc.sideShown();
    const SheetSide &sheet = doc.sheet(side);
    RecPoint &point =
        doc.content().outputItems[selection.outputItem].recItems[selection.recItem].points(side)[selection.point];
    const BoxMeasurement m = measureOnSide(sheet, box);
    point.selected = 1;
    point.found = m.result && m.outlineClean ? 1 : 0;
    point.geometry = computeBoxGeometry(sheet.frame, box);
    // Without a result the ratios are set to zero, so no ratios from an earlier box remain on the
    // point.
    if (m.result) {
        point.inkRatio = m.inkRatio;
        point.largestBlobRatio = m.largestBlobRatio;
        point.widestBlobRatio = m.widestBlobRatio;
    } else {
        point.inkRatio = point.largestBlobRatio = point.widestBlobRatio = 0.0;
    }
    return true;
}

void rememberBoxSize(EditorSettings &settings, const TableFrame &frame, const PixelBox &box)
{
    // Boxes of 5 pixels or less in either direction, such as a click without a drag, keep the
    // previous pixel size. The ratio check is separate, so one pair can update without the other.
    if (box.bottom - box.top > 5 && box.right - box.left > 5) {
        settings.drawHeight = box.bottom - box.top;
        settings.drawWidth = box.right - box.left;
    }
    const BoxGeometry g = computeBoxGeometry(frame, box);
    if (g.widthRatio > 0.01 && g.heightRatio > 0.01) {
        settings.frameWidthPermille = truncToInt(1000 * g.widthRatio);
        settings.frameHeightPermille = truncToInt(1000 * g.heightRatio);
    }
}

void setAbMarkFromClick(CStenvoDoc &doc, int x, int y, const EditorSettings &settings)
{
    const SheetSide &sideB = doc.sheet(Side::B);
    BoxGeometry mark = clickedBoxGeometry(sideB.frame, x, y, settings.drawWidth, settings.drawHeight);
    // The size ratios come from the settings, not from the clicked box. insertionBoxFromMargins
    // then derives the pixel box whose offsets are stored in the mark.
    mark.widthRatio = settings.frameWidthPermille / 1000.0;
    mark.heightRatio = settings.frameHeightPermille / 1000.0;
    const PixelBox box = insertionBoxFromMargins(sideB.frame, mark);
    mark.top = box.top;
    mark.bottom = box.bottom;
    mark.left = box.left;
    mark.right = box.right;
    doc.content().abMark = mark;
    const BoxMeasurement m = measureOnSide(sideB, box);
    doc.editorState().abMarkInked = m.result && m.outlineClean;
}

} // namespace stenvo
