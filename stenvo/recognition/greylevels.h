#pragma once

#include "imaging/greyimage.h"

namespace stenvo {

// The paper and the printed ink of a scanned sheet, estimated from a sample of its
// pixels.
struct GreyLevels
{
    int paper = 255;
    int ink = 0;

    static GreyLevels estimate(const GreyImage &image);

    // The printed ink's grey level as a share of the paper's.
    double inkReflectance() const { return double(ink) / double(paper > 1 ? paper : 1); }
};

} // namespace stenvo
