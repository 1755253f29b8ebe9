#pragma once

#include "cstenvodoc.h"
#include "pointfactory.h"

namespace stenvo {

// A copy of `source` with every field, each recognition item holding the side-A points
// moved by `offsets` on side A and no side-B points.
COutPutItem shiftedSideACopy(const CStenvoDoc &doc, const COutPutItem &source, const PointOffsets &offsets);

// Adds the side-B points of every recognition item of output item `from`, moved by
// `offsets` on side B, to the recognition item at the same position of output item `to`.
// False when `to` or one of its recognition items does not exist; what was added before
// that stays.
bool addShiftedSideBPoints(CStenvoDoc &doc, int from, int to, const PointOffsets &offsets);

} // namespace stenvo
