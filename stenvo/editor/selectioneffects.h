#pragma once

#include "cstenvodoc.h"
#include "treeselection.h"

#include <optional>

namespace stenvo {

// A pixel of the side shown that the view should bring to its centre.
struct ScrollTarget
{
    int x = 0;
    int y = 0;
    bool operator==(const ScrollTarget &) const = default;
};

// What selecting a tree node does to the template: clears `selected` on the side shown,
// then marks and measures the selected point, or fits the boxes of the selected
// recognition item(s) to their ink, or (the table) fits every box and the A/B mark.
// The expansion is taken from `expandHorizontal` / `expandVertical` and stored in the
// document's editor state. Returns where the view should scroll, if anywhere.
std::optional<ScrollTarget> applySelectionEffects(CStenvoDoc &doc, const TreeSelection &selection,
                                                  double expandHorizontal, double expandVertical);

// True when `selection` names an existing node of the document for the side shown.
bool selectionExists(const CStenvoDoc &doc, const TreeSelection &selection);

} // namespace stenvo
