#pragma once

#include <cstdint>

namespace stenvo {

// A box on a sheet image in pixels, all four edges inclusive:
// rows top (y1) to bottom (y2), columns left (x1) to right (x2).
struct PixelBox
{
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;

    bool operator==(const PixelBox &) const = default;
};

} // namespace stenvo
