#pragma once

#include "imaging/greyimage.h"
#include "imaging/pixelbox.h"

namespace stenvo {

// The scanned grey picture seen through the turn that straightened it: pixel (x, y) of
// the straightened picture is read from the scan exactly as the rotation took it, so
// that boxes placed on the straightened frame can be measured on the scan's grey values
// without turning the whole picture a second time.
class StraightenedView
{
public:
    // `degrees` is the turn applied to `scan` (the negated skew).
    StraightenedView(const GreyImage &scan, double degrees);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The scan's value under straightened pixel (x, y); 255 outside the scan.
    std::uint8_t at(int x, int y) const;

    // The part of the straightened picture under `box` (edges inclusive), white outside.
    GreyImage crop(const PixelBox &box) const;

private:
    const GreyImage &m_scan;
    int m_width = 0;
    int m_height = 0;
    double m_cos = 1.0;
    double m_sin = 0.0;
    bool m_identity = true;
};

} // namespace stenvo
