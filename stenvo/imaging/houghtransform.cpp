/*
 * Finds the strongest straight line among a set of voting points with a Hough accumulator of
 * distance by angle. The sine and cosine of every angle index are computed once into a shared
 * static table. Both rhoOf and winner read from that table. The vote loop fills one column of
 * distance counters per angle, picks the best cell in that column, and clears only the counters it
 * touched before moving to the next angle.
 */
#include "houghtransform.h"

#include <array>
#include <cmath>
#include <vector>

namespace stenvo {

namespace {

// Cosine and sine of each of the angleCount angle indices, so the vote loop does no trigonometry.
struct AngleTable
{
    std::array<double, HoughTransform::angleCount> cosines;
    std::array<double, HoughTransform::angleCount> sines;
    AngleTable()
    {
        for (int a = 0; a < HoughTransform::angleCount; ++a) {
            cosines[a] = std::cos(HoughTransform::thetaOf(a));
            sines[a] = std::sin(HoughTransform::thetaOf(a));
        }
    }
};

const AngleTable &angles()
{
    // Built on first use; a function-local static is initialised once, even with concurrent
    // callers.
    static const AngleTable table;
    return table;
}

} // namespace

double HoughTransform::thetaOf(int angle)
{
    // Degrees are angle / 20, so angle 1800 gives 90 degrees, which is pi / 2 radians.
    return angle / 20.0 * 3.1415927410125732 / 180.0;
}

int HoughTransform::rhoOf(double x, double y, int angle)
{
    const AngleTable &t = angles();
    return static_cast<int>(std::fabs(x * t.cosines[angle] + y * t.sines[angle]));
}

HoughTransform::HoughTransform(int imageWidth, int imageHeight)
    : m_distances(static_cast<int>(std::sqrt(double(imageWidth) * imageWidth + double(imageHeight) * imageHeight)))
{
}

HoughCell HoughTransform::winner(std::span<const HoughPoint> points) const
{
    HoughCell best; // (0, 0) with no votes
    if (points.empty() || m_distances <= 0)
        return best;
    const AngleTable &t = angles();
    // One counter per distance index, reused for every angle.
    std::vector<int> counters(static_cast<std::size_t>(m_distances), 0);
    std::vector<int> rhos(points.size());
    for (int a = 0; a < angleCount; ++a) {
        const double c = t.cosines[a];
        const double s = t.sines[a];
        for (std::size_t i = 0; i < points.size(); ++i) {
            const int rho = static_cast<int>(std::fabs(points[i].x * c + points[i].y * s));
            // Uses the same formula as rhoOf. Points whose distance reaches D or more, such as
            // points beyond the image, cast no vote at this angle.
            rhos[i] = rho < m_distances ? rho : -1; // outside the table: no vote
            if (rhos[i] >= 0)
                ++counters[rhos[i]];
        }
        // Read only after every point has voted at this angle, so each count is final.
        for (int rho : rhos) {
            if (rho < 0)
                continue;
            const int votes = counters[rho];
            // Initial votes are 0, so the first point that voted always wins. On equal votes, only
            // a strictly smaller rho replaces the best. A later angle at the same rho never does.
            if (votes > best.votes || (votes == best.votes && rho < best.rho))
                best = HoughCell{rho, a, votes};
        }
        // Clearing only the touched counters costs O(points) per angle instead of O(D).
        for (int rho : rhos) {
            if (rho >= 0)
                counters[rho] = 0;
        }
    }
    return best;
}

} // namespace stenvo
