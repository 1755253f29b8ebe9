#pragma once

#include "imaging/pixelbox.h"
#include "imaging/tableframe.h"

#include <cstdint>

namespace stenvo {

// Position and size of a box relative to the table frame of its sheet image.
// The four margins are authoritative; the pixel box is derived from them.
// Defaults are those of a document that never had an A/B mark: reals 0, pixels -1.
struct BoxGeometry
{
    double rightOffset = 0.0;
    double bottomOffset = 0.0;
    double widthRatio = 0.0;
    double heightRatio = 0.0;
    double topMargin = 0.0;
    double bottomMargin = 0.0;
    double leftMargin = 0.0;
    double rightMargin = 0.0;
    std::int32_t top = -1;
    std::int32_t bottom = -1;
    std::int32_t left = -1;
    std::int32_t right = -1;

    bool operator==(const BoxGeometry &) const = default;

    PixelBox pixelBox() const { return {top, bottom, left, right}; }
};

// The full geometry of `box` against `frame`, every ratio computed in double.
BoxGeometry computeBoxGeometry(const TableFrame &frame, const PixelBox &box);

// Pixel box from margins as the tree rebuild does it (T + 1, L + 1).
PixelBox rebuildBoxFromMargins(const TableFrame &frame, const BoxGeometry &margins);

// Pixel box from margins as creating, selecting, drawing and generating do it (T - 1, L - 1).
PixelBox insertionBoxFromMargins(const TableFrame &frame, const BoxGeometry &margins);

// Conversion toward zero; NaN gives 0 and values beyond the 32-bit range are clamped,
// so that hostile margins read from a file cannot cause undefined behaviour.
std::int32_t truncToInt(double value);

} // namespace stenvo
