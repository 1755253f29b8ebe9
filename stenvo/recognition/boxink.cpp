#include "boxink.h"

#include "recognitiontemplate.h"

#include "imaging/cellgroups.h"

#include <algorithm>
#include <vector>

namespace stenvo {

namespace {

// The level below which `share` of the sampled pixels lie: every second pixel of every
// second row of `area`.
int percentile(const StraightenedView &view, const PixelBox &area, double share)
{
    int histogram[256] = {};
    int total = 0;
    for (int y = area.top; y <= area.bottom; y += 2)
        for (int x = area.left; x <= area.right; x += 2) {
            ++histogram[view.at(x, y)];
            ++total;
        }
    const int wanted = int(share * total);
    int seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += histogram[v];
        if (seen > wanted)
            return v;
    }
    return 255;
}

struct Group
{
    double reach = 0.0; // the larger of its width and height spans, as shares of the grid's
    double fill = 0.0;  // its cells / the cells of its bounding box
};

// The largest 8-connected group of set cells of a w x h grid.
Group largestGroup(const std::vector<char> &strong, int w, int h)
{
    long long bestSize = 0;
    Group best;
    forEachCellGroup(
        strong, w, h, [](int, int) {},
        [&](const CellGroup &group) {
            if (group.cells > bestSize) {
                bestSize = group.cells;
                best.reach = std::max(double(group.width()) / w, double(group.height()) / h);
                best.fill = double(group.cells) / (double(group.width()) * group.height());
            }
        });
    return best;
}

} // namespace

PixelBox boxWithMargin(const PixelBox &box)
{
    const int mx = (box.right - box.left + 1) / 2, my = (box.bottom - box.top + 1) / 2;
    return {box.top - my, box.bottom + my, box.left - mx, box.right + mx};
}

BoxInk measureBoxInk(const StraightenedView &view, const PixelBox &box, double inkReflectance)
{
    BoxInk ink;
    const PixelBox inner = innerPart(box);
    const int top = inner.top, bottom = inner.bottom, left = inner.left, right = inner.right;
    if (bottom < top || right < left)
        return ink;
    // Most of the area around the box is paper; the box outline, a mark and a neighbour's
    // outline stay well below three quarters of it.
    const double paper = percentile(view, boxWithMargin(box), 0.75);
    const double printed = std::min(paper * std::clamp(inkReflectance, 0.0, 1.0), paper - 40.0);
    const double range = std::max(1.0, paper - printed);
    const int w = right - left + 1, h = bottom - top + 1;
    std::vector<char> strong(static_cast<std::size_t>(w) * h, 0);
    double darkness = 0.0;
    long long strongCount = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double d = std::clamp((paper - view.at(x, y)) / range, 0.0, 1.0);
            darkness += d;
            if (d >= 0.5) {
                strong[std::size_t(y - top) * w + (x - left)] = 1;
                ++strongCount;
            }
        }
    }
    const double area = double(w) * h;
    ink.darkness = darkness / area;
    ink.strongInk = double(strongCount) / area;
    if (strongCount) {
        const Group group = largestGroup(strong, w, h);
        ink.strokeReach = group.reach;
        ink.strokeFill = group.fill;
    }
    return ink;
}

} // namespace stenvo
