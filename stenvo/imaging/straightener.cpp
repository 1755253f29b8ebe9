/*
 * Measures a scanned table's skew by cleaning the picture in place and fitting lines to the
 * table's top and bottom edges. measureSkewInDetail binarises it in tiles, removes edge runs and
 * runs a fixed chain of band filters. The bounds of the band that the right-to-left column pass
 * keeps last choose the columns that edgeAngles samples. edgeAngles takes the first ink from each
 * end of every 8th column and feeds those points to a Hough transform. A second filter chain then
 * finishes cleaning the picture the caller keeps. Any filter that keeps no band makes the whole
 * measurement fail.
 */
#include "straightener.h"

#include "bandfilter.h"
#include "edgerunremoval.h"
#include "houghtransform.h"
#include "tilebinarizer.h"

#include <vector>

namespace stenvo {

namespace {

// Every band filter in this file is given this minimum span, so shorter bands are dropped.
constexpr int kMinSpan = 50;

bool filter(GreyImage &image, BandScan scan, RowPart part = RowPart::Full, BandFilterResult *out = nullptr)
{
    const BandFilterResult r = applyBandFilter(image, scan, kMinSpan, part);
    if (out)
        *out = r;
    // Success means at least one band survived; the && chains below stop at the first filter that
    // keeps none, and the filters after it do not run.
    return r.kept > 0;
}

} // namespace

namespace {

// The winning angle indices of the first ink from the bottom and from the top of the
// columns c0, c0 + 8, … < c1, y counted upwards from the bottom row.
SkewMeasurement edgeAngles(const GreyImage &image, int c0, int c1)
{
    const int w = image.width;
    const int h = image.height;
    std::vector<HoughPoint> bottomEdge;
    std::vector<HoughPoint> topEdge;
    for (int x = c0; x < c1; x += 8) {
        for (int y = h - 1; y >= 0; --y) {
            if (image.at(x, y) != 255) {
                // y is flipped so the Hough points count upwards from the bottom row.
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
    SkewMeasurement m;
    m.ok = true;
    // Angle indices are twentieths of a degree, and 1800 is horizontal. Example: aTop 1810 and
    // aBottom 1830 give top 0.5, bottom 1.5 and a skew of (3640 - 3600) * 0.5 / 20 = 1.0 degree.
    m.degrees = (aTop + aBottom - 3600) * 0.5 / 20;
    m.topDegrees = (aTop - 1800) / 20.0;
    m.bottomDegrees = (aBottom - 1800) / 20.0;
    // Only columns in which the top scan found ink are counted; an all-white column adds to
    // neither list.
    m.sampledColumns = int(topEdge.size());
    return m;
}

} // namespace

std::optional<double> measureSkew(GreyImage &image)
{
    const SkewMeasurement m = measureSkewInDetail(image);
    return m.ok ? std::optional<double>(m.degrees) : std::nullopt;
}

SkewMeasurement measureSkewOfWidestBand(const GreyImage &binary)
{
    // The extra entry stays 0, so a run that reaches the right edge is still closed inside the
    // loop below.
    std::vector<char> inked(static_cast<std::size_t>(binary.width) + 1, 0);
    for (int y = 0; y < binary.height; ++y) {
        const std::uint8_t *row = binary.row(y);
        for (int x = 0; x < binary.width; ++x)
            inked[x] |= row[x] != 255;
    }
    int bestFirst = -1, bestLast = -2, first = -1;
    for (int x = 0; x <= binary.width; ++x) {
        const bool ink = inked[x] != 0;
        if (ink && first < 0)
            first = x;
        if (!ink && first >= 0) {
            // Ties keep the earlier run. bestLast - bestFirst starts at -1, so the first run, even
            // one column wide, always wins.
            if (x - 1 - first > bestLast - bestFirst) {
                bestFirst = first;
                bestLast = x - 1;
            }
            first = -1;
        }
    }
    if (bestFirst < 0)
        return {};
    return edgeAngles(binary, bestFirst, bestLast + 1);
}

SkewMeasurement measureSkewInDetail(GreyImage &image)
{
    if (image.isNull())
        return {};
    // binarizeTiles leaves every pixel 0 or 255, and edgeAngles' test against 255 relies on that.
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
        return {};

    // The last band the right-to-left pass kept is the leftmost one; the sampled
    // columns run from just left of it to its rightmost column.
    const int w = image.width;
    // Example: w = 1000 and a kept band with first 700 and last 800 give c0 = 198 and c1 = 299, so
    // columns from 198 up to but not including 299 are sampled.
    const int c0 = w - 1 - rightToLeft.lastKept.last - 1;
    const int c1 = w - 1 - rightToLeft.lastKept.first;

    // The edges are read here, from the picture as the first chain left it, before the second
    // chain changes it further.
    const SkewMeasurement measured = edgeAngles(image, c0, c1);

    // The further passes clean the picture the caller keeps; if one of them keeps no band, the
    // measurement already made is discarded.
    const bool cleaned = filter(image, BandScan::RowsBottomUp, RowPart::LeftHalf)
                         && filter(image, BandScan::RowsBottomUp, RowPart::RightHalf)
                         && filter(image, BandScan::RowsBottomUp) && filter(image, BandScan::ColumnsLeftToRight)
                         && filter(image, BandScan::ColumnsRightToLeft) && filter(image, BandScan::RowsTopDown);
    if (!cleaned)
        return {};
    return measured;
}

} // namespace stenvo
