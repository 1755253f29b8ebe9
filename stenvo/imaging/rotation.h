#pragma once

#include "greyimage.h"

#include <optional>

namespace stenvo {

// Turns `image` by `degrees` about its centre, counter-clockwise as seen on screen
// for a positive angle. The canvas grows to hold the whole turned picture; corners
// that the picture does not cover are white. Nearest-neighbour sampling keeps a
// black-and-white picture black and white. Nothing when the result would exceed
// `maxPixels` pixels.
std::optional<GreyImage> rotateImage(const GreyImage &image, double degrees,
                                     std::uint64_t maxPixels = std::uint64_t(1) << 28);

} // namespace stenvo
