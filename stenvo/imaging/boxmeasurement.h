#pragma once

#include "greyimage.h"
#include "pixelbox.h"

namespace stenvo {

// What a box holds on the working image. Black is a pixel equal to 0; pixels outside
// the image count as white.
struct BoxMeasurement
{
    bool result = false;      // the box holds black pixels (and y2 >= y1)
    bool outlineClean = true; // no black pixel on the box's outline
    // The ratios and bounds below are written only when result is true.
    double inkRatio = 0.0;         // black pixels in the box / box area
    double largestBlobRatio = 0.0; // pixels of the largest interior blob / box area
    double widestBlobRatio = 0.0;  // widest column span of an interior blob / box width
    // Bounding rows and columns of the labelled interior blobs, starting from
    // top = y2 - 1, bottom = y1, left = x2 - 1, right = x1 and widened by every
    // labelled pixel (unchanged when there are no labels). Used to fit a box to its ink.
    PixelBox inkBounds;
};

// Measures `box` (edges inclusive). Blobs are the 8-connected groups of black pixels
// strictly inside the outline; boxes less than 3 rows or columns have none.
BoxMeasurement measureBox(const GreyImage &image, const PixelBox &box);

} // namespace stenvo
