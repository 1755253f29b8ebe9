#include "edgerunremoval.h"

#include <algorithm>

namespace stenvo {

namespace {

// Scans `length` pixels from index 0 with the given stride; if the first ink pixel
// lies within `window` and its run ends before the far end, paints the run white.
void clearLeadingRun(std::uint8_t *start, std::ptrdiff_t stride, int length, int window)
{
    auto at = [&](int i) -> std::uint8_t & { return start[i * stride]; };
    int first = 0;
    const int limit = std::min(window, length);
    while (first < limit && at(first) == 255)
        ++first;
    if (first >= limit)
        return;
    int last = first;
    while (last + 1 < length && at(last + 1) != 255)
        ++last;
    if (last >= length - 1)
        return; // the run reaches the far end
    for (int i = first; i <= last; ++i)
        at(i) = 255;
}

} // namespace

void removeEdgeRuns(GreyImage &image)
{
    const int w = image.width;
    const int h = image.height;
    if (image.isNull())
        return;
    for (int y = 0; y < h; ++y) {
        std::uint8_t *row = image.row(y);
        clearLeadingRun(row, 1, w, 7);            // from the left
        clearLeadingRun(row + (w - 1), -1, w, 6); // from the right
    }
    for (int x = 0; x < w; ++x) {
        std::uint8_t *top = image.row(0) + x;
        std::uint8_t *bottom = image.row(h - 1) + x;
        clearLeadingRun(bottom, -static_cast<std::ptrdiff_t>(w), h, 7); // from the bottom up
        clearLeadingRun(top, w, h, 6);                                  // from the top down
    }
}

} // namespace stenvo
