#include "bandfilter.h"

#include <cstring>
#include <vector>

namespace stenvo {

namespace {

// True when any pixel of [begin, end) differs from 255; ANDing keeps it vectorisable.
bool hasInk(const std::uint8_t *begin, const std::uint8_t *end)
{
    std::uint8_t all = 255;
    for (const std::uint8_t *p = begin; p < end; ++p)
        all &= *p;
    return all != 255;
}

} // namespace

BandFilterResult applyBandFilter(GreyImage &image, BandScan scan, int minSpan, RowPart part)
{
    BandFilterResult result;
    if (image.isNull())
        return result;
    const int w = image.width;
    const int h = image.height;
    const bool rows = scan == BandScan::RowsBottomUp || scan == BandScan::RowsTopDown;
    const int count = rows ? h : w;

    // Ink flag of each line in scan order.
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(count));
    if (rows) {
        int from = 0;
        int to = w;
        if (part == RowPart::LeftHalf)
            to = w / 2;
        else if (part == RowPart::RightHalf)
            from = w / 2;
        for (int i = 0; i < count; ++i) {
            const int y = scan == BandScan::RowsBottomUp ? h - 1 - i : i;
            ink[i] = hasInk(image.row(y) + from, image.row(y) + to);
        }
    } else {
        std::vector<std::uint8_t> columnAnd(static_cast<std::size_t>(w), 255);
        for (int y = 0; y < h; ++y) {
            const std::uint8_t *row = image.row(y);
            for (int x = 0; x < w; ++x)
                columnAnd[x] &= row[x];
        }
        for (int i = 0; i < count; ++i) {
            const int x = scan == BandScan::ColumnsLeftToRight ? i : w - 1 - i;
            ink[i] = columnAnd[x] != 255;
        }
    }

    auto paint = [&](const Band &band) {
        if (rows) {
            for (int i = band.first; i <= band.last; ++i) {
                const int y = scan == BandScan::RowsBottomUp ? h - 1 - i : i;
                std::memset(image.row(y), 255, static_cast<std::size_t>(w));
            }
        } else {
            int x0 = band.first;
            int x1 = band.last;
            if (scan == BandScan::ColumnsRightToLeft) {
                x0 = w - 1 - band.last;
                x1 = w - 1 - band.first;
            }
            for (int y = 0; y < h; ++y)
                std::memset(image.row(y) + x0, 255, static_cast<std::size_t>(x1 - x0 + 1));
        }
    };

    int start = -1;
    for (int i = 0; i < count; ++i) {
        if (ink[i]) {
            if (start < 0)
                start = i;
            continue;
        }
        if (start < 0)
            continue;
        const Band band{start, i - 1};
        start = -1;
        result.lastJudged = band;
        if (band.last - band.first + 1 >= minSpan) {
            ++result.kept;
            result.lastKept = band;
        } else {
            paint(band);
        }
    }
    return result;
}

} // namespace stenvo
