#include "framedetector.h"

#include "edgerunremoval.h"
#include "houghtransform.h"

#include <vector>

namespace stenvo {

namespace {

constexpr int kMinSpan = 101; // a band is kept when its extent is greater than 99

bool isInk(std::uint8_t v)
{
    return v != 255;
}

} // namespace

FrameDetection detectFrame(GreyImage &image)
{
    FrameDetection result;
    if (image.isNull())
        return result;
    removeEdgeRuns(image);

    const BandFilterResult f1 = applyBandFilter(image, BandScan::RowsBottomUp, kMinSpan);
    if (f1.kept == 0)
        return result;
    const BandFilterResult f2 = applyBandFilter(image, BandScan::ColumnsLeftToRight, kMinSpan);
    if (f2.kept == 0)
        return result;
    const BandFilterResult f3 = applyBandFilter(image, BandScan::RowsBottomUp, kMinSpan);
    if (f3.kept == 0)
        return result;
    const BandFilterResult f4 = applyBandFilter(image, BandScan::ColumnsLeftToRight, kMinSpan);
    if (f4.kept == 0)
        return result;
    result.rowBand = f3.lastKept;
    result.columnBand = f4.lastJudged;
    const int g = f3.lastKept.first;
    const int h = f3.lastKept.last;
    const int w = f4.lastJudged.first;
    const int v = f4.lastJudged.last;

    const int W = image.width;
    const int H = image.height;

    // Extents: lines holding more than 10 black (0) pixels.
    std::vector<int> blackInColumn(static_cast<std::size_t>(W), 0);
    std::vector<int> blackInRow(static_cast<std::size_t>(H), 0);
    for (int y = 0; y < H; ++y) {
        const std::uint8_t *row = image.row(y);
        int count = 0;
        for (int x = 0; x < W; ++x) {
            const int black = row[x] == 0;
            count += black;
            blackInColumn[x] += black;
        }
        blackInRow[y] = count;
    }
    int x0 = w;
    for (int x = 0; x < W; ++x)
        if (blackInColumn[x] > 10) {
            x0 = x;
            break;
        }
    int x1 = v;
    for (int x = W - 1; x >= 0; --x)
        if (blackInColumn[x] > 10) {
            x1 = x;
            break;
        }
    int y0 = -1;
    for (int y = 0; y < H; ++y)
        if (blackInRow[y] > 10) {
            y0 = y;
            break;
        }
    int y1 = -1;
    for (int y = H - 1; y >= 0; --y)
        if (blackInRow[y] > 10) {
            y1 = y;
            break;
        }

    const HoughTransform hough(W, H);
    std::vector<int> sampledColumns;
    for (int x = x0; x < x1; x += 8)
        sampledColumns.push_back(x);
    std::vector<int> sampledRows;
    for (int y = y0; y < y1; y += 8)
        sampledRows.push_back(y);

    // Solves trunc(|x cos t + y sin t|) = rho along one coordinate for the sampled
    // lines; the value for the last line that has a solution wins.
    auto placeOnLine = [](const std::vector<int> &lines, auto solve) {
        int found = -1;
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            const int value = solve(*it);
            if (value >= 0) {
                found = value;
                break;
            }
        }
        return found;
    };

    std::vector<HoughPoint> points;
    TableFrame frame;

    // Top edge.
    points.clear();
    for (int x : sampledColumns)
        for (int y = 0; y < H; ++y)
            if (isInk(image.at(x, y))) {
                points.push_back({x, y});
                break;
            }
    HoughCell cell = hough.winner(points);
    frame.T = placeOnLine(sampledColumns, [&](int x) {
        for (int y = 0; y < H; ++y)
            if (HoughTransform::rhoOf(x, y, cell.angle) == cell.rho)
                return y;
        return -1;
    });

    // Bottom edge.
    points.clear();
    for (int x : sampledColumns)
        for (int y = H - 1; y >= 0; --y)
            if (isInk(image.at(x, y))) {
                points.push_back({x, y});
                break;
            }
    cell = hough.winner(points);
    frame.Bm = placeOnLine(sampledColumns, [&](int x) {
        for (int y = H - 1; y >= 0; --y)
            if (HoughTransform::rhoOf(x, y, cell.angle) == cell.rho)
                return y;
        return -1;
    });

    // Left edge.
    points.clear();
    for (int y : sampledRows)
        for (int x = 0; x < W; ++x)
            if (isInk(image.at(x, y))) {
                points.push_back({x, y});
                break;
            }
    cell = hough.winner(points);
    frame.L = placeOnLine(sampledRows, [&](int y) {
        for (int x = 0; x < W; ++x)
            if (HoughTransform::rhoOf(x, y, cell.angle) == cell.rho)
                return x;
        return -1;
    });

    // Right edge: column 0 is never examined. The line is solved on the rows g … h of
    // the row band, which count from the bottom, taken as rows from the top.
    points.clear();
    for (int y : sampledRows)
        for (int x = W - 1; x >= 1; --x)
            if (isInk(image.at(x, y))) {
                points.push_back({x, y});
                break;
            }
    cell = hough.winner(points);
    std::vector<int> bandRows;
    for (int y = g; y < h; y += 8)
        bandRows.push_back(y);
    frame.R = placeOnLine(bandRows, [&](int y) {
        for (int x = W - 1; x >= 1; --x)
            if (HoughTransform::rhoOf(x, y, cell.angle) == cell.rho)
                return x;
        return -1;
    });

    result.ok = true;
    result.frame = frame;
    return result;
}

} // namespace stenvo
