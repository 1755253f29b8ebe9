/*
 * Reads the straightened picture straight off the scan, so no rotated copy has to be made. The
 * constructor works out the turned canvas size and the sine and cosine once. at() maps each canvas
 * pixel centre back to a scan pixel, and crop() builds a box pixel by pixel through at().
 */
#include "straightenedview.h"

#include <cmath>

namespace stenvo {

StraightenedView::StraightenedView(const GreyImage &scan, double degrees)
    : m_scan(scan)
    , m_width(scan.width)
    , m_height(scan.height)
{
    // A zero or non-finite angle keeps the identity mapping, so the canvas is the scan itself.
    if (degrees == 0.0 || !std::isfinite(degrees))
        return;
    // The canvas and the mapping of rotateImage().
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    m_cos = std::cos(radians);
    m_sin = std::sin(radians);
    const double w = scan.width, h = scan.height;
    // Example: a 1000×2000 scan at 90 degrees gives 2000 wide and 1000 high. The 1e-6 keeps cos
    // 90°'s rounding residue from pushing the ceiling to 2001.
    m_width = static_cast<int>(std::ceil(std::fabs(w * m_cos) + std::fabs(h * m_sin) - 1e-6));
    m_height = static_cast<int>(std::ceil(std::fabs(w * m_sin) + std::fabs(h * m_cos) - 1e-6));
    m_identity = false;
}

std::uint8_t StraightenedView::at(int x, int y) const
{
    if (m_identity)
        return m_scan.contains(x, y) ? m_scan.at(x, y) : 255;
    // Measures from the canvas centre with v pointing up, then turns back by the same angle and
    // re-centres on the scan.
    const double u = (x + 0.5) - m_width / 2.0;
    const double v = -((y + 0.5) - m_height / 2.0);
    const double sx = std::floor(u * m_cos + v * m_sin + m_scan.width / 2.0);
    const double sy = std::floor(m_scan.height / 2.0 - (-u * m_sin + v * m_cos));
    if (sx < 0 || sy < 0 || sx >= m_scan.width || sy >= m_scan.height)
        return 255;
    return m_scan.at(static_cast<int>(sx), static_cast<int>(sy));
}

GreyImage StraightenedView::crop(const PixelBox &box) const
{
    // An inverted box gives an empty picture rather than a negative size.
    if (box.right < box.left || box.bottom < box.top)
        return {};
    GreyImage out(box.right - box.left + 1, box.bottom - box.top + 1);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.at(x, y) = at(box.left + x, box.top + y);
    return out;
}

} // namespace stenvo
