#pragma once

#include "imaging/pixelbox.h"

#include <optional>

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

// One press-and-drag of the left button on the sheet: a handle or the inside of the
// tracker as it was at the press, or else a rubber band from the press point. Every
// cursor position gives the box from the press, however many moves came between, so
// the edge dragged follows the cursor.
class TrackerDrag
{
public:
    TrackerDrag(const std::optional<PixelBox> &tracker, int pressX, int pressY, int handleSize);

    // What the press took hold of; Outside for a rubber band.
    TrackerHit hit() const { return m_hit; }
    // The box to draw with the cursor at (x, y).
    PixelBox boxAt(int x, int y) const;
    // The box to apply when the button is let go at (x, y): a rubber band less than 10
    // pixels high or wide takes the remembered height or width.
    PixelBox releasedAt(int x, int y, int defaultWidth, int defaultHeight) const;

private:
    PixelBox m_start; // the tracker at the press
    TrackerHit m_hit = TrackerHit::Outside;
    int m_pressX;
    int m_pressY;
};

} // namespace stenvo
