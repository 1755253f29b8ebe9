#pragma once

#include "cstenvodoc.h"
#include "recpoint.h"

#include <string>

namespace stenvo {

// Offsets in pixels of the side concerned, each used only when its check is on.
struct PointOffsets
{
    int vertical = 0;   // dy
    int horizontal = 0; // dx
    bool useVertical = true;
    bool useHorizontal = false;

    bool operator==(const PointOffsets &) const = default;
};

// A new point for a box clicked at (x, y) of `width` x `height` pixels on `side`:
// margins and offsets against the side's frame, pixel box by the insertion formulas,
// measured on the side's image.
RecPoint makeClickedPoint(const SheetSide &side, int x, int y, int width, int height, const std::u16string &value);

// `source` moved by the offsets on `side`, its box fitted to the ink it lands on.
// Keeps the value, `selected` and the fourth value; offsets and size ratios become 0.
RecPoint shiftPoint(const RecPoint &source, const SheetSide &side, const PointOffsets &offsets, double expandHorizontal,
                    double expandVertical);

} // namespace stenvo
