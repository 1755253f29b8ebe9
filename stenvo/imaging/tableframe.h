#pragma once

#include <cstdint>

namespace stenvo {

// The outer rectangle of the printed table on a sheet image, in pixels
// (y grows downwards, x to the right). -1 in every field until detected.
struct TableFrame
{
    std::int32_t T = -1;
    std::int32_t Bm = -1;
    std::int32_t L = -1;
    std::int32_t R = -1;

    // H = Bm - T + 1 and W = R - L + 1, the sizes that box ratios refer to.
    std::int32_t height() const { return Bm - T + 1; }
    std::int32_t width() const { return R - L + 1; }
    bool operator==(const TableFrame &) const = default;
};

} // namespace stenvo
