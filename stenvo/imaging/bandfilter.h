#pragma once

#include "greyimage.h"

namespace stenvo {

// A band: a maximal run of consecutive rows (or columns) holding ink, given by its
// first and last line in the order of the scan that found it, counted from the edge
// where that scan starts (rows from the bottom for BottomUp, from the right for RightToLeft).
struct Band
{
    int first = -1;
    int last = -1;
};

// Which lines a band filter scans, in which order, and over which part of each line.
enum class BandScan {
    RowsBottomUp,
    RowsTopDown,
    ColumnsLeftToRight,
    ColumnsRightToLeft,
};

enum class RowPart { Full, LeftHalf, RightHalf };

struct BandFilterResult
{
    int kept = 0;    // bands long enough; zero means the filter failed
    Band lastKept;   // the band kept last in scan order
    Band lastJudged; // the band judged last, kept or painted
};

// Scans the lines, judges each band when the first line without ink after it is
// reached, keeps bands spanning at least `minSpan` lines and paints the others white
// across the whole image (also when only half of each row is looked at). A band
// still open when the scan ends is neither judged nor painted. Ink is any pixel other than 255.
BandFilterResult applyBandFilter(GreyImage &image, BandScan scan, int minSpan, RowPart part = RowPart::Full);

} // namespace stenvo
