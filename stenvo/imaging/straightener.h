#pragma once

#include "greyimage.h"

#include <optional>

namespace stenvo {

// Measures how far a scanned sheet is turned. Binarises and cleans the image in place
// (tiles, edge runs, bands shorter than 50 lines), fits lines to the table's bottom
// and top edges and returns the skew in degrees: positive when the table is turned
// counter-clockwise as seen on screen. Nothing when a band filter keeps no band.
std::optional<double> measureSkew(GreyImage &image);

// The measurement in detail: the two edge lines' own angles, and how many columns voted.
struct SkewMeasurement
{
    bool ok = false;
    double degrees = 0.0;       // the skew: the mean of the two edges
    double topDegrees = 0.0;    // the top edge's deviation from horizontal
    double bottomDegrees = 0.0; // the bottom edge's
    int sampledColumns = 0;
};

SkewMeasurement measureSkewInDetail(GreyImage &image);

// The skew of the widest run of inked columns of a cleaned black-and-white picture (the
// table, however narrow other ink beside it), from the first ink of every 8th column
// seen from the top and from the bottom. `ok` false when no column holds ink.
SkewMeasurement measureSkewOfWidestBand(const GreyImage &binary);

} // namespace stenvo
