#pragma once

#include "greyimage.h"

namespace stenvo {

// Removes ink runs that start at the picture's border (scanner edges, shadows):
// per row a run whose first pixel lies in columns 0-6, then one ending in the last
// 6 columns; per column a run starting in the 7 bottom rows, then one in the 6 top
// rows. Ink is any pixel other than 255; a run reaching the far end is kept.
void removeEdgeRuns(GreyImage &image);

} // namespace stenvo
