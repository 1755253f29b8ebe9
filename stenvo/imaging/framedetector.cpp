#include "framedetector.h"

#include "edgerunremoval.h"
#include "houghtransform.h"

#include <vector>

namespace stenvo {

namespace {

constexpr int kMinSpan = 101; // a band is kept when its extent is greater than 99
constexpr int kStep = 8;      // every 8th column or row votes

bool isInk(std::uint8_t v)
{
    return v != 255;
}

// The first and last columns and rows holding more than 10 black (0) pixels
// (x0, x1, y0, y1). Columns default to the column band w … v, rows to -1.
struct InkExtents
{
    int firstColumn = -1; // x0
    int lastColumn = -1;  // x1
    int firstRow = -1;    // y0
    int lastRow = -1;     // y1
};

int firstAbove(const std::vector<int> &counts, bool fromEnd, int fallback)
{
    const int n = static_cast<int>(counts.size());
    for (int i = 0; i < n; ++i) {
        const int at = fromEnd ? n - 1 - i : i;
        if (counts[at] > 10)
            return at;
    }
    return fallback;
}

InkExtents measureInkExtents(const GreyImage &image, const Band &columnBand)
{
    std::vector<int> blackInColumn(static_cast<std::size_t>(image.width), 0);
    std::vector<int> blackInRow(static_cast<std::size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t *row = image.row(y);
        int count = 0;
        for (int x = 0; x < image.width; ++x) {
            const int black = row[x] == 0;
            count += black;
            blackInColumn[x] += black;
        }
        blackInRow[y] = count;
    }
    return {firstAbove(blackInColumn, false, columnBand.first), firstAbove(blackInColumn, true, columnBand.last),
            firstAbove(blackInRow, false, -1), firstAbove(blackInRow, true, -1)};
}

std::vector<int> sampledLines(int from, int to)
{
    std::vector<int> lines;
    for (int i = from; i < to; i += kStep)
        lines.push_back(i);
    return lines;
}

// How one edge of the table is looked for: along which lines, from which end.
struct EdgeScan
{
    bool acrossColumns; // the sampled lines are columns (top and bottom edges), else rows
    bool fromFarEnd;    // scans start at the bottom row or the right column
    int nearest;        // the last pixel a scan from the far end examines (1 for the right edge)
};

class EdgeFinder
{
public:
    explicit EdgeFinder(const GreyImage &image)
        : m_image(image)
        , m_hough(image.width, image.height)
    {
    }

    // Fits a line to the first ink pixel of each sampled line, then places the edge:
    // the position on the line, for the last of `placedOn` that has one, where
    // trunc(|x cos t + y sin t|) equals the winning distance; -1 when none has.
    int place(const EdgeScan &scan, const std::vector<int> &sampled, const std::vector<int> &placedOn)
    {
        m_points.clear();
        for (int line : sampled) {
            const int at = firstAlong(scan, line, [&](int x, int y) { return isInk(m_image.at(x, y)); });
            if (at >= 0)
                m_points.push_back(scan.acrossColumns ? HoughPoint{line, at} : HoughPoint{at, line});
        }
        const HoughCell cell = m_hough.winner(m_points);
        for (auto it = placedOn.rbegin(); it != placedOn.rend(); ++it) {
            const int at = firstAlong(
                scan, *it, [&](int x, int y) { return HoughTransform::rhoOf(x, y, cell.angle) == cell.rho; });
            if (at >= 0)
                return at;
        }
        return -1;
    }

private:
    // The first position along `line`, in the scan's order, whose pixel (x, y) passes `test`.
    template<typename Test>
    int firstAlong(const EdgeScan &scan, int line, Test test) const
    {
        const int length = scan.acrossColumns ? m_image.height : m_image.width;
        const int start = scan.fromFarEnd ? length - 1 : 0;
        const int end = scan.fromFarEnd ? scan.nearest - 1 : length;
        const int step = scan.fromFarEnd ? -1 : 1;
        for (int at = start; at != end; at += step) {
            if (scan.acrossColumns ? test(line, at) : test(at, line))
                return at;
        }
        return -1;
    }

    const GreyImage &m_image;
    HoughTransform m_hough;
    std::vector<HoughPoint> m_points;
};

} // namespace

FrameDetection detectFrame(GreyImage &image)
{
    FrameDetection result;
    if (image.isNull())
        return result;
    removeEdgeRuns(image);

    const BandScan filters[] = {BandScan::RowsBottomUp, BandScan::ColumnsLeftToRight, BandScan::RowsBottomUp,
                                BandScan::ColumnsLeftToRight};
    BandFilterResult passes[4];
    for (int i = 0; i < 4; ++i) {
        passes[i] = applyBandFilter(image, filters[i], kMinSpan);
        if (passes[i].kept == 0)
            return result;
    }
    // g … h: the topmost row band the third filter kept, rows counted from the bottom;
    // w … v: the rightmost column band the fourth filter judged.
    result.rowBand = passes[2].lastKept;
    result.columnBand = passes[3].lastJudged;

    const InkExtents extents = measureInkExtents(image, result.columnBand);
    const std::vector<int> columns = sampledLines(extents.firstColumn, extents.lastColumn);
    const std::vector<int> rows = sampledLines(extents.firstRow, extents.lastRow);
    // The right edge is placed on the rows g … h of the row band, which count from the
    // bottom, taken as rows from the top.
    const std::vector<int> rowBandRows = sampledLines(result.rowBand.first, result.rowBand.last);

    EdgeFinder edges(image);
    result.frame.T = edges.place({true, false, 0}, columns, columns);
    result.frame.Bm = edges.place({true, true, 0}, columns, columns);
    result.frame.L = edges.place({false, false, 0}, rows, rows);
    result.frame.R = edges.place({false, true, 1}, rows, rowBandRows); // column 0 is never examined
    result.ok = true;
    return result;
}

} // namespace stenvo
