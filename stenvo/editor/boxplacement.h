#pragma once

#include "cstenvodoc.h"
#include "editorsettings.h"
#include "treeselection.h"

#include "imaging/pixelbox.h"

namespace stenvo {

// Applies a box drawn or moved on the side shown: sets the A/B mark while the A/B mark
// mode is on, else places the selected point (level 3) in the box. Returns false when
// nothing was stored.
bool applyBoxToTemplate(CStenvoDoc &doc, const TreeSelection &selection, const PixelBox &box);

// The remembered box size after a box was applied: the pixel size when the box is larger
// than 5 pixels each way, the size ratios when both exceed 0.01.
void rememberBoxSize(EditorSettings &settings, const TableFrame &frame, const PixelBox &box);

// Sets the A/B mark from a double-click at (x, y) on side B: margins of the clicked box,
// offsets from the click and the size ratios remembered in the settings.
void setAbMarkFromClick(CStenvoDoc &doc, int x, int y, const EditorSettings &settings);

} // namespace stenvo
