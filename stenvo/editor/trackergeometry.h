#pragma once

#include "imaging/pixelbox.h"

namespace stenvo {

// Where a press lands on the tracker: one of its eight handles, its inside, or outside.
enum class TrackerHit { Outside, Inside, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

// Hit-tests (x, y) against the tracker `box` with handles `handleSize` pixels wide.
TrackerHit hitTestTracker(const PixelBox &box, int x, int y, int handleSize);

// The tracker after dragging `hit` by (dx, dy): handles move their edges, the inside
// moves the whole box. The result is normalised (top <= bottom, left <= right).
PixelBox dragTracker(const PixelBox &box, TrackerHit hit, int dx, int dy);

// A box drawn with the rubber band from (x1, y1) to (x2, y2); a box less than 10
// pixels high or wide takes the remembered height or width.
PixelBox rubberBandBox(int x1, int y1, int x2, int y2, int defaultWidth, int defaultHeight);

} // namespace stenvo
