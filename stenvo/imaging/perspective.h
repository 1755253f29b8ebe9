#pragma once

#include <array>
#include <optional>

namespace stenvo {

// A point on a picture in pixels, x to the right, y downwards; may lie between pixels.
struct PointF
{
    double x = 0.0;
    double y = 0.0;
};

// A plane-to-plane perspective mapping (a 3 x 3 homography). A rectangle on paper seen by
// a camera at an angle is a quadrilateral on the picture; the mapping of the rectangle's
// four corners onto the quadrilateral's gives every other point of the paper.
class Perspective
{
public:
    // The mapping that takes the rectangle left … right, top … bottom onto `corners`
    // (top-left, top-right, bottom-right, bottom-left). Nothing for a degenerate rectangle
    // or quadrilateral.
    static std::optional<Perspective> fromRectangle(double left, double top, double right, double bottom,
                                                    const std::array<PointF, 4> &corners);

    PointF map(double x, double y) const
    {
        const double w = m[6] * x + m[7] * y + m[8];
        return {(m[0] * x + m[1] * y + m[2]) / w, (m[3] * x + m[4] * y + m[5]) / w};
    }
    // The mapping back; nothing when this one is singular.
    std::optional<Perspective> inverse() const;

    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1}; // row-major
};

} // namespace stenvo
