/*
 * Builds perspective mappings from a rectangle onto a quadrilateral and inverts them. It uses 3 x
 * 3 row-major matrices in homogeneous coordinates. The rectangle is first scaled into the unit
 * square, and the square is then carried onto the corners by a closed-form square-to-quadrilateral
 * matrix. The two are combined by matrix product. The inverse is the adjugate divided by the
 * determinant.
 */
#include "perspective.h"

#include <cmath>

namespace stenvo {

namespace {

// The mapping of the unit square's corners (0,0), (1,0), (1,1), (0,1) onto `q`.
std::optional<std::array<double, 9>> squareToQuad(const std::array<PointF, 4> &q)
{
    // sx and sy are zero exactly when the quadrilateral is a parallelogram. The mapping is then
    // affine and g, h stay 0. The unit square itself, for example, gives sx = 0 - 1 + 1 - 0 = 0.
    const double sx = q[0].x - q[1].x + q[2].x - q[3].x;
    const double sy = q[0].y - q[1].y + q[2].y - q[3].y;
    double g = 0.0, h = 0.0;
    if (sx != 0.0 || sy != 0.0) {
        const double dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x;
        const double dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y;
        // A near-zero determinant means three corners are collinear or coincide, so no mapping
        // exists.
        const double det = dx1 * dy2 - dx2 * dy1;
        if (std::abs(det) < 1e-12)
            return std::nullopt;
        g = (sx * dy2 - dx2 * sy) / det;
        h = (dx1 * sy - sx * dy1) / det;
    }
    // Rows give x', y' and the divisor w = g x + h y + 1, evaluated at square coordinates.
    return std::array<double, 9>{q[1].x - q[0].x + g * q[1].x,
                                 q[3].x - q[0].x + h * q[3].x,
                                 q[0].x,
                                 q[1].y - q[0].y + g * q[1].y,
                                 q[3].y - q[0].y + h * q[3].y,
                                 q[0].y,
                                 g,
                                 h,
                                 1.0};
}

// Row-major product a x b: applied to a point, b acts first.
std::array<double, 9> multiply(const std::array<double, 9> &a, const std::array<double, 9> &b)
{
    std::array<double, 9> r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
    return r;
}

} // namespace

std::optional<Perspective> Perspective::fromRectangle(double left, double top, double right, double bottom,
                                                      const std::array<PointF, 4> &corners)
{
    // Written with negation so that NaN bounds are refused as well.
    if (!(right > left) || !(bottom > top))
        return std::nullopt;
    for (const PointF &p : corners)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return std::nullopt;
    const std::optional<std::array<double, 9>> toQuad = squareToQuad(corners);
    if (!toQuad)
        return std::nullopt;
    // Rectangle to unit square, then the square onto the quadrilateral.
    const std::array<double, 9> toSquare{
        1.0 / (right - left), 0, -left / (right - left), 0, 1.0 / (bottom - top), -top / (bottom - top), 0, 0, 1};
    Perspective p;
    // toSquare acts first, then toQuad.
    p.m = multiply(*toQuad, toSquare);
    return p;
}

std::optional<Perspective> Perspective::inverse() const
{
    const auto &a = m;
    // First-row cofactors, reused for the determinant and for the first column of the inverse.
    const double c00 = a[4] * a[8] - a[5] * a[7], c01 = a[5] * a[6] - a[3] * a[8], c02 = a[3] * a[7] - a[4] * a[6];
    const double det = a[0] * c00 + a[1] * c01 + a[2] * c02;
    // Refuses mappings whose determinant is non-finite or near zero, where the divisions below
    // would be meaningless.
    if (!std::isfinite(det) || std::abs(det) < 1e-15)
        return std::nullopt;
    Perspective p;
    // Adjugate transposed and divided by the determinant; row i holds the cofactors of column i.
    p.m = {c00 / det, (a[2] * a[7] - a[1] * a[8]) / det, (a[1] * a[5] - a[2] * a[4]) / det,
           c01 / det, (a[0] * a[8] - a[2] * a[6]) / det, (a[2] * a[3] - a[0] * a[5]) / det,
           c02 / det, (a[1] * a[6] - a[0] * a[7]) / det, (a[0] * a[4] - a[1] * a[3]) / det};
    return p;
}

} // namespace stenvo
