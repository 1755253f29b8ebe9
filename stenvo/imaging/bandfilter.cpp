/*
 * Finds bands of inked rows or columns in a grey image and paints white those shorter than a
 * minimum span. Each line is first reduced to one ink flag in scan order: rows are tested directly
 * with hasInk, and columns through an AND of every row. One pass then groups consecutive flagged
 * lines into bands and judges each band when a line without ink closes it. Band indices stay in
 * scan order, and paint maps them back to image coordinates.
 */
#include "bandfilter.h"

#include <cstring>
#include <vector>

namespace stenvo {

namespace {

constexpr std::uint64_t kAllWhite = ~std::uint64_t(0);

// True when any pixel of [begin, end) differs from 255. Eight pixels at a time, and
// stops at the first ink: most table rows have ink near their start.
bool hasInk(const std::uint8_t *begin, const std::uint8_t *end)
{
    const std::uint8_t *p = begin;
    // The AND of four 64-bit words is all ones only if all 32 bytes are 255. memcpy allows
    // unaligned loads.
    for (; end - p >= 32; p += 32) {
        std::uint64_t words[4];
        std::memcpy(words, p, sizeof words);
        if ((words[0] & words[1] & words[2] & words[3]) != kAllWhite)
            return true;
    }
    // The tail is checked byte by byte: a 70-pixel row takes two 32-byte blocks, then 6 single
    // bytes.
    for (; p < end; ++p)
        if (*p != 255)
            return true;
    return false;
}

// Per column, the AND of all its pixels: 255 exactly when the column holds no ink.
std::vector<std::uint8_t> columnsAnded(const GreyImage &image)
{
    const std::size_t w = static_cast<std::size_t>(image.width);
    // For w = 21, two words cover columns 0–15, and columns 16–20 are ANDed singly.
    const std::size_t words = w / 8;
    std::vector<std::uint64_t> wide(words, kAllWhite);
    std::vector<std::uint8_t> result(w, 255);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t *row = image.row(y);
        for (std::size_t i = 0; i < words; ++i) {
            std::uint64_t v;
            std::memcpy(&v, row + 8 * i, 8);
            wide[i] &= v;
        }
        for (std::size_t x = 8 * words; x < w; ++x)
            result[x] &= row[x];
    }
    if (words > 0)
        std::memcpy(result.data(), wide.data(), 8 * words);
    return result;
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
        // For w = 7, LeftHalf looks at columns 0–2 and RightHalf at columns 3–6.
        if (part == RowPart::LeftHalf)
            to = w / 2;
        else if (part == RowPart::RightHalf)
            from = w / 2;
        for (int i = 0; i < count; ++i) {
            // The scan index maps to a row: with h = 100 and a bottom-up scan, i = 0 is row 99.
            const int y = scan == BandScan::RowsBottomUp ? h - 1 - i : i;
            ink[i] = hasInk(image.row(y) + from, image.row(y) + to);
        }
    } else {
        const std::vector<std::uint8_t> columnAnd = columnsAnded(image);
        for (int i = 0; i < count; ++i) {
            const int x = scan == BandScan::ColumnsLeftToRight ? i : w - 1 - i;
            ink[i] = columnAnd[x] != 255;
        }
    }

    auto paint = [&](const Band &band) {
        if (rows) {
            for (int i = band.first; i <= band.last; ++i) {
                const int y = scan == BandScan::RowsBottomUp ? h - 1 - i : i;
                // The whole row is painted whatever part was examined.
                std::memset(image.row(y), 255, static_cast<std::size_t>(w));
            }
        } else {
            int x0 = band.first;
            int x1 = band.last;
            // For w = 10, a right-to-left band 2…4 maps to columns 5…7.
            if (scan == BandScan::ColumnsRightToLeft) {
                x0 = w - 1 - band.last;
                x1 = w - 1 - band.first;
            }
            for (int y = 0; y < h; ++y)
                std::memset(image.row(y) + x0, 255, static_cast<std::size_t>(x1 - x0 + 1));
        }
    };

    // -1 means no band is open.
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
        // With minSpan 101, the band 0…99 spans 100 lines and is painted.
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
