#pragma once

#include "cstenvodoc.h"
#include "treeselection.h"

namespace stenvo {

// The offsets the generate and copy dialogs propose for `side`: the distance in pixels
// from the previous item of the selected kind (previous point, first point of the
// previous recognition item or output item), or the size of the first point's box when
// the selected item is the first of its kind. 0 where there is no point to measure.
struct ProposedOffsets
{
    int vertical = 0;
    int horizontal = 0;
    bool operator==(const ProposedOffsets &) const = default;
};

ProposedOffsets proposedOffsets(const CStenvoDoc &doc, const TreeSelection &selection, Side side);

// The batch copy's default end for side B: the item just before the first one from
// `first` on that has a recognition item without side-B points (never before `first`);
// the last item when every one has side-B points.
int defaultCopyEnd(const CStenvoDoc &doc, int first);

} // namespace stenvo
