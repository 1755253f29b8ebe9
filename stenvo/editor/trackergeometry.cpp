/*
 * Turns mouse presses and drags on the sheet into tracker boxes. hitTestTracker decides what a
 * press takes hold of, dragTracker moves edges or the whole box by an offset, and rubberBandBox
 * makes a new box from two corners. TrackerDrag keeps the press point and the tracker at the
 * press, so every move is computed from that start rather than from the last move.
 */
#include "trackergeometry.h"

#include <algorithm>
#include <cstdlib>

namespace stenvo {

TrackerHit hitTestTracker(const PixelBox &box, int x, int y, int handleSize)
{
    // With the handle size of 7, half is 3, so a point within 3 pixels of an edge or centre line
    // counts as on it.
    const int half = handleSize / 2;
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    auto near = [half](int a, int b) { return std::abs(a - b) <= half; };
    const bool top = near(y, box.top), bottom = near(y, box.bottom), midY = near(y, cy);
    const bool left = near(x, box.left), right = near(x, box.right), midX = near(x, cx);
    // Corners are tested before edge centres: on a box from left 10 to right 16 the centre is 13,
    // and x = 12 is near both left and centre, so a press at the top there gives TopLeft.
    if (top && left)
        return TrackerHit::TopLeft;
    if (top && right)
        return TrackerHit::TopRight;
    if (bottom && right)
        return TrackerHit::BottomRight;
    if (bottom && left)
        return TrackerHit::BottomLeft;
    if (top && midX)
        return TrackerHit::Top;
    if (bottom && midX)
        return TrackerHit::Bottom;
    if (left && midY)
        return TrackerHit::Left;
    if (right && midY)
        return TrackerHit::Right;
    // Edges count as inside; this is reached only when no handle matched.
    if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom)
        return TrackerHit::Inside;
    return TrackerHit::Outside;
}

PixelBox dragTracker(const PixelBox &box, TrackerHit hit, int dx, int dy)
{
    PixelBox b = box;
    switch (hit) {
    case TrackerHit::Inside:
        b.top += dy, b.bottom += dy, b.left += dx, b.right += dx;
        break;
    case TrackerHit::TopLeft:
        b.top += dy, b.left += dx;
        break;
    case TrackerHit::Top:
        b.top += dy;
        break;
    case TrackerHit::TopRight:
        b.top += dy, b.right += dx;
        break;
    case TrackerHit::Right:
        b.right += dx;
        break;
    case TrackerHit::BottomRight:
        b.bottom += dy, b.right += dx;
        break;
    case TrackerHit::Bottom:
        b.bottom += dy;
        break;
    case TrackerHit::BottomLeft:
        b.bottom += dy, b.left += dx;
        break;
    case TrackerHit::Left:
        b.left += dx;
        break;
    case TrackerHit::Outside:
        break;
    }
    // Dragging an edge past the opposite one flips the box instead of leaving it inverted.
    if (b.top > b.bottom)
        std::swap(b.top, b.bottom);
    if (b.left > b.right)
        std::swap(b.left, b.right);
    return b;
}

PixelBox rubberBandBox(int x1, int y1, int x2, int y2, int defaultWidth, int defaultHeight)
{
    // The four values go in the order top, bottom, left, right.
    PixelBox b{std::min(y1, y2), std::max(y1, y2), std::min(x1, x2), std::max(x1, x2)};
    // The test is on the edge difference: a drag from x 5 to x 14 is 9 wide, so right becomes 5
    // plus defaultWidth.
    if (b.bottom - b.top < 10)
        b.bottom = b.top + defaultHeight;
    if (b.right - b.left < 10)
        b.right = b.left + defaultWidth;
    return b;
}

TrackerDrag::TrackerDrag(const std::optional<PixelBox> &tracker, int pressX, int pressY, int handleSize)
    : m_pressX(pressX)
    , m_pressY(pressY)
{
    if (tracker)
        m_hit = hitTestTracker(*tracker, pressX, pressY, handleSize);
    // With no tracker the hit stays Outside, so *tracker is read only when a tracker exists and a
    // handle or its inside was hit.
    m_start = m_hit == TrackerHit::Outside ? PixelBox{pressY, pressY, pressX, pressX} : *tracker;
}

PixelBox TrackerDrag::boxAt(int x, int y) const
{
    // While dragging, the rubber band follows the cursor exactly; the remembered size is applied
    // only on release.
    if (m_hit == TrackerHit::Outside)
        return PixelBox{std::min(m_pressY, y), std::max(m_pressY, y), std::min(m_pressX, x), std::max(m_pressX, x)};
    // The offset is from the press, not from the previous move.
    return dragTracker(m_start, m_hit, x - m_pressX, y - m_pressY);
}

PixelBox TrackerDrag::releasedAt(int x, int y, int defaultWidth, int defaultHeight) const
{
    if (m_hit == TrackerHit::Outside)
        return rubberBandBox(m_pressX, m_pressY, x, y, defaultWidth, defaultHeight);
    return boxAt(x, y);
}

} // namespace stenvo
