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

    const float area = static_cast<float>((static_cast<long long>(x2) - x1 + 1) * (static_cast<long long>(y2) - y1 + 1));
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
    std::vector<std::uint8_t> labelled(static_cast<std::size_t>(iw) * static_cast<std::size_t>(ih), 0);
    std::vector<int> stack;
    long long largest = 0;
    int widest = 0;
    for (int sy = 0; sy < ih; ++sy) {
        for (int sx = 0; sx < iw; ++sx) {
            const std::size_t start = std::size_t(sy) * iw + sx;
            if (labelled[start] || image.at(ix1 + sx, iy1 + sy) != 0)
                continue;
            long long pixels = 0;
            int minX = sx, maxX = sx;
            labelled[start] = 1;
            stack.assign(1, static_cast<int>(start));
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                const int px = at % iw, py = at / iw;
                ++pixels;
                minX = std::min(minX, px);
                maxX = std::max(maxX, px);
                PixelBox &b = m.inkBounds;
                b.top = std::min(b.top, iy1 + py);
                b.bottom = std::max(b.bottom, iy1 + py);
                b.left = std::min(b.left, ix1 + px);
                b.right = std::max(b.right, ix1 + px);
                for (int dy = -1; dy <= 1; ++dy) {
                    const int ny = py + dy;
                    if (ny < 0 || ny >= ih)
                        continue;
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx;
                        if (nx < 0 || nx >= iw)
                            continue;
                        const std::size_t n = std::size_t(ny) * iw + nx;
                        if (!labelled[n] && image.at(ix1 + nx, iy1 + ny) == 0) {
                            labelled[n] = 1;
                            stack.push_back(static_cast<int>(n));
                        }
                    }
                }
            }
            largest = std::max(largest, pixels);
            widest = std::max(widest, maxX - minX + 1);
        }
    }
    m.largestBlobRatio = static_cast<float>(largest) / area;
    m.widestBlobRatio = static_cast<double>(widest) / static_cast<double>(boxWidth);
    return m;
}

} // namespace stenvo
