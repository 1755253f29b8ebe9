#pragma once

#include "bandfilter.h"
#include "greyimage.h"
#include "tableframe.h"

namespace stenvo {

// The result of table frame detection, with the bands it used along the way.
struct FrameDetection
{
    bool ok = false;
    TableFrame frame; // -1 everywhere when not ok
    Band rowBand;     // g … h: rows counted from the bottom
    Band columnBand;  // w … v: columns from the left
};

// Finds the outer rectangle of the printed table on a binarised working image.
// Cleans the image in place (edge runs, bands shorter than 101 lines), then fits a
// line to each edge and places T, Bm, L and R on it.
//
// The right edge is placed on the rows g … h of the remembered row band, which is
// counted from the bottom, used as rows counted from the top. On a table that is not
// vertically centred this reads the right edge's line a little above or below the
// table; stored templates carry box ratios measured against a right edge found this
// way, so it is kept as it is.
FrameDetection detectFrame(GreyImage &image);

} // namespace stenvo
