#pragma once

#include "greyimage.h"

namespace stenvo {

// Adaptive black-and-white conversion in tiles of 100 x 100 pixels laid from the
// picture's bottom-left corner. Per tile an iterative threshold between the darkest
// and lightest value; low-contrast tiles (darkest / lightest >= 0.6) and tiles that
// come out more than half black become white. Every pixel ends 0 or 255, those of the
// top row and the right column included.
void binarizeTiles(GreyImage &image);

// The threshold of one tile from its 256-value histogram: starts at (min + max) / 2,
// then the mean of the two means below and above it, for at most 100 rounds; the
// value from which the last round started is returned. The class above the threshold
// leaves out the lightest value; when some round finds that class empty (flat print on
// pure white, nothing between), the rounds are taken again with the lightest value in
// it, so that grey print is not lost.
int tileThreshold(const int (&histogram)[256], int darkest, int lightest);

} // namespace stenvo
