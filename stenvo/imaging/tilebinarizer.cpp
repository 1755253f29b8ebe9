#include "tilebinarizer.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace stenvo {

namespace {

constexpr int kTile = 100;

// Mean, rounded down, of the values from..to of the histogram; nothing over no pixels.
std::optional<int> meanOf(const int (&histogram)[256], int from, int to)
{
    long long sum = 0;
    long long count = 0;
    for (int v = std::max(from, 0); v <= std::min(to, 255); ++v) {
        sum += static_cast<long long>(histogram[v]) * v;
        count += histogram[v];
    }
    if (count == 0)
        return std::nullopt;
    return static_cast<int>(sum / count);
}

// The rounds of the threshold. The light class runs up to `lightEnd`; `sawEmptyLight`
// tells whether some round found no pixel in it.
int iterateThreshold(const int (&histogram)[256], int darkest, int lightest, int lightEnd, bool &sawEmptyLight)
{
    int t = (darkest + lightest) / 2;
    sawEmptyLight = false;
    if (t == 0)
        return 0;
    for (int round = 0; round < 100; ++round) {
        const int m1 = meanOf(histogram, darkest, t - 1).value_or(0);
        const std::optional<int> m2 = meanOf(histogram, t + 1, lightEnd);
        sawEmptyLight = sawEmptyLight || !m2;
        const int next = (m1 + m2.value_or(0)) / 2;
        if (next == t || round == 99)
            break;
        t = next;
    }
    return t;
}

} // namespace

int tileThreshold(const int (&histogram)[256], int darkest, int lightest)
{
    bool sawEmptyLight = false;
    const int t = iterateThreshold(histogram, darkest, lightest, lightest - 1, sawEmptyLight);
    if (!sawEmptyLight)
        return t;
    // The light class leaves out the lightest value, the paper. In a tile with nothing
    // between the threshold and the paper (a clean picture of flat grey print on pure
    // white) that class is empty, its mean counts as 0, and the threshold sinks below
    // every printed level but the darkest: grey boxes vanish. Such tiles take the paper
    // into the light class. Scans always hold values between ink and paper and never
    // come here, so templates made from them keep their threshold; a picture of pure
    // black on pure white comes here but splits the same either way.
    bool unused = false;
    return iterateThreshold(histogram, darkest, lightest, lightest, unused);
}

void binarizeTiles(GreyImage &image)
{
    const int w = image.width;
    const int h = image.height;
    for (int bottom = 0; bottom < h; bottom += kTile) {
        // Tile rows counted from the bottom: bottom … bottom + 99, as rows from the top.
        const int yEnd = h - bottom; // exclusive
        const int yBegin = std::max(0, yEnd - kTile);
        for (int x0 = 0; x0 < w; x0 += kTile) {
            const int x1 = std::min(w, x0 + kTile); // exclusive
            int histogram[256] = {};
            for (int y = yBegin; y < yEnd; ++y) {
                const std::uint8_t *row = image.row(y);
                for (int x = x0; x < x1; ++x)
                    ++histogram[row[x]];
            }
            int darkest = 0;
            while (histogram[darkest] == 0)
                ++darkest;
            int lightest = 255;
            while (histogram[lightest] == 0)
                --lightest;
            const int pixels = (yEnd - yBegin) * (x1 - x0);
            const double contrast = double(darkest) / (lightest == 0 ? 1 : lightest);
            if (contrast >= 0.6) {
                for (int y = yBegin; y < yEnd; ++y)
                    std::memset(image.row(y) + x0, 255, static_cast<std::size_t>(x1 - x0));
                continue;
            }
            const int threshold = tileThreshold(histogram, darkest, lightest);
            int black = 0;
            for (int v = 0; v <= threshold; ++v)
                black += histogram[v];
            if (2 * black > pixels) {
                for (int y = yBegin; y < yEnd; ++y)
                    std::memset(image.row(y) + x0, 255, static_cast<std::size_t>(x1 - x0));
                continue;
            }
            for (int y = yBegin; y < yEnd; ++y) {
                std::uint8_t *row = image.row(y);
                for (int x = x0; x < x1; ++x)
                    row[x] = row[x] > threshold ? 255 : 0;
            }
        }
    }
}

} // namespace stenvo
