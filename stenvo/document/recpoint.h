#pragma once

#include "boxgeometry.h"

#include <cstdint>
#include <string>

namespace stenvo {

// One recognition point: a box on one side of the sheet and the value a mark in it
// stands for. Holds the 19 per-point values of a recognition item's side.
struct RecPoint
{
    std::u16string value;      // representative value, as typed
    std::int32_t selected = 0; // 1 when it belongs to the tree node selected last
    std::int32_t found = 0;    // 1 when the box holds ink
    double reserved = 0.0;     // the fourth value; always 0 when written by the editor
    BoxGeometry geometry;      // offsets, size ratios, pixel box and margins
    double inkRatio = 0.0;
    double largestBlobRatio = 0.0;
    double widestBlobRatio = 0.0;

    bool operator==(const RecPoint &) const = default;
};

} // namespace stenvo
