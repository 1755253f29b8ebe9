#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictureallocator.h"

namespace stenvo {

using PixelBuffer = std::vector<std::uint8_t, PictureAllocator<std::uint8_t>>;

// Pixels compare with plain byte vectors by their values.
inline bool operator==(const PixelBuffer &pixels, const std::vector<std::uint8_t> &bytes)
{
    return std::equal(pixels.begin(), pixels.end(), bytes.begin(), bytes.end());
}

// An 8-bit working image: one byte per pixel, 0 = black, 255 = white.
// Rows are kept top to bottom (row 0 is the picture's top row); routines that
// count rows from the bottom convert with height - 1 - y.
struct GreyImage
{
    int width = 0;
    int height = 0;
    PixelBuffer pixels;

    GreyImage() = default;
    GreyImage(int w, int h, std::uint8_t fill = 255)
        : width(w)
        , height(h)
        , pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill)
    {
    }

    bool isNull() const { return width <= 0 || height <= 0; }
    std::uint8_t *row(int y) { return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
    const std::uint8_t *row(int y) const
    {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    std::uint8_t &at(int x, int y) { return row(y)[x]; }
    std::uint8_t at(int x, int y) const { return row(y)[x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

} // namespace stenvo
