#include "rotation.h"

#include <cmath>

namespace stenvo {

std::optional<GreyImage> rotateImage(const GreyImage &image, double degrees, std::uint64_t maxPixels)
{
    if (image.isNull() || !std::isfinite(degrees))
        return std::nullopt;
    if (degrees == 0.0)
        return image;
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double w = image.width;
    const double h = image.height;
    // Small tolerance so that an exact fit does not add a column of rounding noise.
    const double newW = std::ceil(std::fabs(w * c) + std::fabs(h * s) - 1e-6);
    const double newH = std::ceil(std::fabs(w * s) + std::fabs(h * c) - 1e-6);
    if (newW < 1 || newH < 1 || newW * newH > double(maxPixels))
        return std::nullopt;

    GreyImage out(static_cast<int>(newW), static_cast<int>(newH), 255);
    const double cxIn = w / 2.0, cyIn = h / 2.0;
    const double cxOut = newW / 2.0, cyOut = newH / 2.0;
    // Each output pixel centre, in screen coordinates with y up, is turned back by the
    // angle to find its source: u_in = u c + v s, v_in = -u s + v c, with v = -(y - cy).
    // Source positions advance by (c, s) per output column; they are tracked in fixed
    // point with 32 fractional bits so that taking the pixel is a shift, not a floor().
    constexpr double kOne = 4294967296.0;
    const std::int64_t stepX = std::llround(c * kOne);
    const std::int64_t stepY = std::llround(s * kOne);
    for (int y = 0; y < out.height; ++y) {
        const double v = -((y + 0.5) - cyOut);
        const double u = 0.5 - cxOut;
        std::uint8_t *row = out.row(y);
        // Source position at x = 0.
        std::int64_t srcX = std::llround((u * c + v * s + cxIn) * kOne);
        std::int64_t srcY = std::llround((cyIn - (-u * s + v * c)) * kOne);
        for (int x = 0; x < out.width; ++x) {
            const std::int64_t ix = srcX >> 32; // arithmetic shift: rounds toward minus infinity
            const std::int64_t iy = srcY >> 32;
            if (static_cast<std::uint64_t>(ix) < static_cast<std::uint64_t>(image.width)
                && static_cast<std::uint64_t>(iy) < static_cast<std::uint64_t>(image.height))
                row[x] = image.row(static_cast<int>(iy))[ix];
            srcX += stepX;
            srcY += stepY;
        }
    }
    return out;
}

} // namespace stenvo
