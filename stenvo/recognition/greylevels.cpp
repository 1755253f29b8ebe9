#include "greylevels.h"

namespace stenvo {

GreyLevels GreyLevels::estimate(const GreyImage &image)
{
    // Most of a sheet is paper: its level is the median. The printed lines are the
    // darkest few per cent: the ink level is the first percentile.
    long long histogram[256] = {};
    long long total = 0;
    for (int y = 0; y < image.height; y += 5) {
        const std::uint8_t *row = image.row(y);
        for (int x = y % 5; x < image.width; x += 5) {
            ++histogram[row[x]];
            ++total;
        }
    }
    GreyLevels levels;
    if (total == 0)
        return levels;
    auto percentile = [&](double share) {
        long long seen = 0;
        for (int v = 0; v < 256; ++v) {
            seen += histogram[v];
            if (seen > share * double(total))
                return v;
        }
        return 255;
    };
    levels.paper = percentile(0.5);
    levels.ink = percentile(0.01);
    // A page too pale to tell them apart reads against pure black.
    if (levels.paper - levels.ink < 40)
        levels.ink = levels.paper > 40 ? 0 : levels.paper - 40;
    return levels;
}

} // namespace stenvo
