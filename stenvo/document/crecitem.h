#pragma once

#include "recpoint.h"
#include "side.h"

#include <vector>

namespace stenvo {

// A recognition item: one group of answer boxes (typically one question). Each side
// has its own list of points; keeping one record per point keeps the 19 stored
// arrays of a side equally long by construction.
class CRecItem
{
public:
    std::vector<RecPoint> sideA;
    std::vector<RecPoint> sideB;

    std::vector<RecPoint> &points(Side side) { return side == Side::A ? sideA : sideB; }
    const std::vector<RecPoint> &points(Side side) const { return side == Side::A ? sideA : sideB; }

    bool operator==(const CRecItem &) const = default;
};

} // namespace stenvo
