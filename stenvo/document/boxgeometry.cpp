#include "boxgeometry.h"

#include <cmath>
#include <limits>

namespace stenvo {

std::int32_t truncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

BoxGeometry computeBoxGeometry(const TableFrame &frame, const PixelBox &box)
{
    const double H = frame.height();
    const double W = frame.width();
    BoxGeometry g;
    g.rightOffset = (static_cast<double>(frame.R) - box.left) / W;
    g.bottomOffset = (static_cast<double>(frame.Bm) - box.top) / H;
    g.widthRatio = (static_cast<double>(box.right) - box.left) / W;
    g.heightRatio = (static_cast<double>(box.bottom) - box.top) / H;
    g.top = box.top;
    g.bottom = box.bottom;
    g.left = box.left;
    g.right = box.right;
    g.topMargin = (static_cast<double>(box.top) - frame.T + 1) / H;
    g.bottomMargin = (static_cast<double>(frame.Bm) - box.bottom + 1) / H;
    g.leftMargin = (static_cast<double>(box.left) - frame.L + 1) / W;
    g.rightMargin = (static_cast<double>(frame.R) - box.right + 1) / W;
    return g;
}

namespace {

// Margins are ratios of integers: H x margin comes back within rounding error of the
// whole number it was made from, and a plain trunc would then lose a pixel (376.9999...
// becomes 376), moving a box each time it is rebuilt. Values that close to a whole
// number count as that number.
std::int32_t truncFromMargin(double value)
{
    const double nearest = std::round(value);
    return truncToInt(std::fabs(value - nearest) < 1e-6 ? nearest : value);
}

PixelBox boxFromMargins(const TableFrame &frame, const BoxGeometry &m, int topLeftShift)
{
    const double H = frame.height();
    const double W = frame.width();
    PixelBox box;
    box.top = truncFromMargin(H * m.topMargin + frame.T + topLeftShift);
    box.bottom = truncFromMargin(frame.Bm + 1 - H * m.bottomMargin);
    box.left = truncFromMargin(W * m.leftMargin + frame.L + topLeftShift);
    box.right = truncFromMargin(frame.R + 1 - W * m.rightMargin);
    return box;
}

} // namespace

PixelBox rebuildBoxFromMargins(const TableFrame &frame, const BoxGeometry &margins)
{
    return boxFromMargins(frame, margins, +1);
}

PixelBox insertionBoxFromMargins(const TableFrame &frame, const BoxGeometry &margins)
{
    return boxFromMargins(frame, margins, -1);
}

} // namespace stenvo
