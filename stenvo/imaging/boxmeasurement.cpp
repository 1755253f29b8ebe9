#include "boxmeasurement.h"

#include <algorithm>
#include <vector>

namespace stenvo {

BoxMeasurement measureBox(const GreyImage &image, const PixelBox &box)
{
    BoxMeasurement m;
    const int y1 = box.top, y2 = box.bottom, x1 = box.left, x2 = box.right;
    auto black = [&](int x, int y) { return image.contains(x, y) && image.at(x, y) == 0; };

    // Only the part of the box on the image can hold black pixels.
    const int cy1 = std::max(y1, 0), cy2 = std::min(y2, image.height - 1);
    const int cx1 = std::max(x1, 0), cx2 = std::min(x2, image.width - 1);

    // Outline: rows y1 and y2, columns x1 and x2.
    for (int x = cx1; x <= cx2 && m.outlineClean; ++x)
        if (black(x, y1) || black(x, y2))
            m.outlineClean = false;
    for (int y = cy1; y <= cy2 && m.outlineClean; ++y)
        if (black(x1, y) || black(x2, y))
            m.outlineClean = false;

    if (y2 < y1)
        return m;
    long long blackCount = 0;
    for (int y = cy1; y <= cy2; ++y) {
        const std::uint8_t *row = image.row(y);
        for (int x = cx1; x <= cx2; ++x)
            blackCount += row[x] == 0;
    }
    if (blackCount == 0)
        return m;

    const float area =
        static_cast<float>((static_cast<long long>(x2) - x1 + 1) * (static_cast<long long>(y2) - y1 + 1));
    const long long boxWidth = static_cast<long long>(x2) - x1 + 1;
    m.result = true;
    m.inkRatio = static_cast<float>(blackCount) / area;
    m.inkBounds = PixelBox{y2 - 1, y1, x2 - 1, x1};

    // Interior blobs, labelled by flood fill over the 8 neighbours.
    const int iy1 = std::max(y1 + 1, cy1), iy2 = std::min(y2 - 1, cy2);
    const int ix1 = std::max(x1 + 1, cx1), ix2 = std::min(x2 - 1, cx2);
    if (y2 - y1 + 1 < 3 || x2 - x1 + 1 < 3 || iy1 > iy2 || ix1 > ix2)
        return m;
    const int iw = ix2 - ix1 + 1;
    const int ih = iy2 - iy1 + 1;
    // Black interior pixels as a mask with a one-pixel empty border, so that the
    // eight neighbours of any pixel can be visited without bounds checks.
    const int pw = iw + 2;
    thread_local std::vector<std::uint8_t> mask;
    struct Pixel
    {
        int at, x, y; // index into the mask and its column and row there
    };
    thread_local std::vector<Pixel> stack;
    mask.assign(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ih + 2), 0);
    for (int y = 0; y < ih; ++y) {
        const std::uint8_t *row = image.row(iy1 + y) + ix1;
        std::uint8_t *dst = mask.data() + static_cast<std::size_t>(y + 1) * pw + 1;
        for (int x = 0; x < iw; ++x)
            dst[x] = row[x] == 0;
    }
    const int dxs[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    const int dys[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    long long largest = 0;
    int widest = 0;
    PixelBox &bounds = m.inkBounds;
    for (int start = pw; start < static_cast<int>(mask.size()) - pw; ++start) {
        if (!mask[start])
            continue;
        // Grow one blob; visited pixels are cleared from the mask.
        long long pixels = 0;
        int minX = start % pw, maxX = minX;
        mask[start] = 0;
        stack.assign(1, Pixel{start, minX, start / pw});
        while (!stack.empty()) {
            const auto [at, px, py] = stack.back();
            stack.pop_back();
            ++pixels;
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            bounds.top = std::min(bounds.top, iy1 + py - 1);
            bounds.bottom = std::max(bounds.bottom, iy1 + py - 1);
            bounds.left = std::min(bounds.left, ix1 + px - 1);
            bounds.right = std::max(bounds.right, ix1 + px - 1);
            for (int k = 0; k < 8; ++k) {
                const int n = at + dys[k] * pw + dxs[k];
                if (mask[n]) {
                    mask[n] = 0;
                    stack.push_back(Pixel{n, px + dxs[k], py + dys[k]});
                }
            }
        }
        largest = std::max(largest, pixels);
        widest = std::max(widest, maxX - minX + 1);
    }
    m.largestBlobRatio = static_cast<float>(largest) / area;
    m.widestBlobRatio = static_cast<double>(widest) / static_cast<double>(boxWidth);
    return m;
}

} // namespace stenvo
