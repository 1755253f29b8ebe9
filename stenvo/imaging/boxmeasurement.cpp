#include "boxmeasurement.h"

#include <algorithm>
#include <vector>

namespace stenvo {

namespace {

// The part of a box that lies on the image (edges inclusive); empty when first > last.
struct ClippedBox
{
    int top, bottom, left, right;
};

ClippedBox clip(const GreyImage &image, const PixelBox &box)
{
    return {std::max(box.top, 0), std::min(box.bottom, image.height - 1), std::max(box.left, 0),
            std::min(box.right, image.width - 1)};
}

// False when a pixel of the outline (rows y1 and y2, columns x1 and x2) is black.
bool outlineIsClean(const GreyImage &image, const PixelBox &box, const ClippedBox &on)
{
    auto black = [&](int x, int y) { return image.contains(x, y) && image.at(x, y) == 0; };
    for (int x = on.left; x <= on.right; ++x)
        if (black(x, box.top) || black(x, box.bottom))
            return false;
    for (int y = on.top; y <= on.bottom; ++y)
        if (black(box.left, y) || black(box.right, y))
            return false;
    return true;
}

long long countBlack(const GreyImage &image, const ClippedBox &on)
{
    long long count = 0;
    for (int y = on.top; y <= on.bottom; ++y) {
        const std::uint8_t *row = image.row(y);
        for (int x = on.left; x <= on.right; ++x)
            count += row[x] == 0;
    }
    return count;
}

// The 8-connected blobs of black pixels in a part of the image: the largest one's
// pixel count, the widest one's column span, and the bounds of them all.
class BlobLabeller
{
public:
    struct Result
    {
        long long largest = 0;
        int widest = 0;
    };

    // `bounds` is widened by every labelled pixel.
    Result label(const GreyImage &image, const ClippedBox &interior, PixelBox &bounds)
    {
        fillMask(image, interior);
        Result result;
        for (int start = m_width; start < static_cast<int>(m_mask.size()) - m_width; ++start) {
            if (!m_mask[start])
                continue;
            const Blob blob = grow(start, interior, bounds);
            result.largest = std::max(result.largest, blob.pixels);
            result.widest = std::max(result.widest, blob.width);
        }
        return result;
    }

private:
    struct Blob
    {
        long long pixels = 0;
        int width = 0;
    };
    struct Pixel
    {
        int at, x, y; // index into the mask and its column and row there
    };

    // Black pixels as a mask with a one-pixel empty border, so that the eight
    // neighbours of any pixel can be visited without bounds checks.
    void fillMask(const GreyImage &image, const ClippedBox &interior)
    {
        const int w = interior.right - interior.left + 1;
        const int h = interior.bottom - interior.top + 1;
        m_width = w + 2;
        m_mask.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(h + 2), 0);
        for (int y = 0; y < h; ++y) {
            const std::uint8_t *row = image.row(interior.top + y) + interior.left;
            std::uint8_t *dst = m_mask.data() + static_cast<std::size_t>(y + 1) * m_width + 1;
            for (int x = 0; x < w; ++x)
                dst[x] = row[x] == 0;
        }
    }

    // Grows one blob from `start`; visited pixels are cleared from the mask.
    Blob grow(int start, const ClippedBox &interior, PixelBox &bounds)
    {
        static constexpr int dxs[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
        static constexpr int dys[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
        Blob blob;
        int minX = start % m_width, maxX = minX;
        m_mask[start] = 0;
        m_stack.assign(1, Pixel{start, minX, start / m_width});
        while (!m_stack.empty()) {
            const auto [at, px, py] = m_stack.back();
            m_stack.pop_back();
            ++blob.pixels;
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            bounds.top = std::min(bounds.top, interior.top + py - 1);
            bounds.bottom = std::max(bounds.bottom, interior.top + py - 1);
            bounds.left = std::min(bounds.left, interior.left + px - 1);
            bounds.right = std::max(bounds.right, interior.left + px - 1);
            for (int k = 0; k < 8; ++k) {
                const int n = at + dys[k] * m_width + dxs[k];
                if (m_mask[n]) {
                    m_mask[n] = 0;
                    m_stack.push_back(Pixel{n, px + dxs[k], py + dys[k]});
                }
            }
        }
        blob.width = maxX - minX + 1;
        return blob;
    }

    int m_width = 0;
    std::vector<std::uint8_t> m_mask;
    std::vector<Pixel> m_stack;
};

} // namespace

BoxMeasurement measureBox(const GreyImage &image, const PixelBox &box)
{
    BoxMeasurement m;
    const int y1 = box.top, y2 = box.bottom, x1 = box.left, x2 = box.right;
    // Only the part of the box on the image can hold black pixels.
    const ClippedBox on = clip(image, box);
    m.outlineClean = outlineIsClean(image, box, on);
    if (y2 < y1)
        return m;
    const long long blackCount = countBlack(image, on);
    if (blackCount == 0)
        return m;

    const float area =
        static_cast<float>((static_cast<long long>(x2) - x1 + 1) * (static_cast<long long>(y2) - y1 + 1));
    const long long boxWidth = static_cast<long long>(x2) - x1 + 1;
    m.result = true;
    m.inkRatio = static_cast<float>(blackCount) / area;
    m.inkBounds = PixelBox{y2 - 1, y1, x2 - 1, x1};

    // Interior blobs: boxes less than 3 rows or columns have none.
    const ClippedBox interior{std::max(y1 + 1, on.top), std::min(y2 - 1, on.bottom), std::max(x1 + 1, on.left),
                              std::min(x2 - 1, on.right)};
    if (y2 - y1 + 1 < 3 || x2 - x1 + 1 < 3 || interior.top > interior.bottom || interior.left > interior.right)
        return m;
    thread_local BlobLabeller labeller;
    const BlobLabeller::Result blobs = labeller.label(image, interior, m.inkBounds);
    m.largestBlobRatio = static_cast<float>(blobs.largest) / area;
    m.widestBlobRatio = static_cast<double>(blobs.widest) / static_cast<double>(boxWidth);
    return m;
}

} // namespace stenvo
