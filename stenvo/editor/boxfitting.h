#pragma once

#include "boxgeometry.h"
#include "cstenvodoc.h"

#include "imaging/boxmeasurement.h"

namespace stenvo {

// Measures `box` on the side's decoded image; without an image nothing is found.
BoxMeasurement measureOnSide(const SheetSide &side, const PixelBox &box);

// How a box is rebuilt before it is fitted: the item level uses the insertion formulas,
// the table level reaches one pixel further down and right.
enum class FitLevel { Item, Table };

// The outcome of fitting a box to the ink it holds.
struct FittedBox
{
    BoxGeometry geometry; // margins replaced when the box holds ink, pixel box always set
    bool found = false;   // measurement of the final box: result AND outline clean
    BoxMeasurement measurement;
};

// Fits the box given by the margins of `geometry` to the ink blobs inside it, grown by
// the expansion ratios; the offsets and size ratios of `geometry` are kept.
// A box whose interior holds no blob keeps its margins.
FittedBox fitBoxToInk(const SheetSide &side, const BoxGeometry &geometry, FitLevel level, double expandHorizontal,
                      double expandVertical);

// Margins, offsets and size ratios of a box placed by clicking at (x, y) with the given
// size in pixels: the box reaches from (x, y) to (x + width, y + height).
BoxGeometry clickedBoxGeometry(const TableFrame &frame, int x, int y, int width, int height);

} // namespace stenvo
