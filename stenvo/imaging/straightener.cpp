#include "straightener.h"

#include "bandfilter.h"
#include "edgerunremoval.h"
#include "houghtransform.h"
#include "tilebinarizer.h"

#include <vector>

namespace stenvo {

namespace {

constexpr int kMinSpan = 50;

bool filter(GreyImage &image, BandScan scan, RowPart part = RowPart::Full, BandFilterResult *out = nullptr)
{
    const BandFilterResult r = applyBandFilter(image, scan, kMinSpan, part);
    if (out)
        *out = r;
    return r.kept > 0;
}

} // namespace

std::optional<double> measureSkew(GreyImage &image)
{
    if (image.isNull())
        return std::nullopt;
    binarizeTiles(image);
    removeEdgeRuns(image);

    BandFilterResult rightToLeft;
    const bool kept = filter(image, BandScan::RowsBottomUp) && filter(image, BandScan::ColumnsLeftToRight)
                      && filter(image, BandScan::RowsBottomUp, RowPart::LeftHalf)
                      && filter(image, BandScan::RowsBottomUp, RowPart::RightHalf)
                      && filter(image, BandScan::RowsBottomUp) && filter(image, BandScan::ColumnsLeftToRight)
                      && filter(image, BandScan::ColumnsRightToLeft, RowPart::Full, &rightToLeft)
                      && filter(image, BandScan::RowsTopDown);
    if (!kept)
        return std::nullopt;

    // The last band the right-to-left pass kept is the leftmost one; the sampled
    // columns run from just left of it to its rightmost column.
    const int w = image.width;
    const int h = image.height;
    const int c0 = w - 1 - rightToLeft.lastKept.last - 1;
    const int c1 = w - 1 - rightToLeft.lastKept.first;

    // First ink from the bottom and from the top of each sampled column, y counted
    // upwards from the bottom row.
    std::vector<HoughPoint> bottomEdge;
    std::vector<HoughPoint> topEdge;
    for (int x = c0; x < c1; x += 8) {
        for (int y = h - 1; y >= 0; --y) {
            if (image.at(x, y) != 255) {
                bottomEdge.push_back({x, h - 1 - y});
                break;
            }
        }
        for (int y = 0; y < h; ++y) {
            if (image.at(x, y) != 255) {
                topEdge.push_back({x, h - 1 - y});
                break;
            }
        }
    }
    const HoughTransform hough(w, h);
    const int aBottom = hough.winner(bottomEdge).angle;
    const int aTop = hough.winner(topEdge).angle;
    const double skew = (aTop + aBottom - 3600) * 0.5 / 20;

    const bool cleaned = filter(image, BandScan::RowsBottomUp, RowPart::LeftHalf)
                         && filter(image, BandScan::RowsBottomUp, RowPart::RightHalf)
                         && filter(image, BandScan::RowsBottomUp) && filter(image, BandScan::ColumnsLeftToRight)
                         && filter(image, BandScan::ColumnsRightToLeft) && filter(image, BandScan::RowsTopDown);
    if (!cleaned)
        return std::nullopt;
    return skew;
}

} // namespace stenvo
