#pragma once

#include "greyimage.h"

#include <optional>

namespace stenvo {

// Measures how far a scanned sheet is turned. Binarises and cleans the image in place
// (tiles, edge runs, bands shorter than 50 lines), fits lines to the table's bottom
// and top edges and returns the skew in degrees: positive when the table is turned
// counter-clockwise as seen on screen. Nothing when a band filter keeps no band.
std::optional<double> measureSkew(GreyImage &image);

} // namespace stenvo
