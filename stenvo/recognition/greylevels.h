#pragma once

#include "imaging/greyimage.h"

#include <cstdint>

namespace stenvo {

// The paper and the printed ink of a scanned sheet, estimated from a sample of its
// pixels, and the darkness of a grey value between them.
struct GreyLevels
{
    int paper = 255;
    int ink = 0;

    static GreyLevels estimate(const GreyImage &image);

    // 0 for paper or lighter, 1 for printed ink or darker.
    double darkness(std::uint8_t value) const
    {
        const double d = double(paper - value) / double(paper - ink);
        return d < 0.0 ? 0.0 : (d > 1.0 ? 1.0 : d);
    }
};

} // namespace stenvo
