#pragma once

#include <cstdint>
#include <span>

namespace stenvo {

// A voting pixel: x is its column, y its row as the calling step counts it.
struct HoughPoint
{
    int x = 0;
    int y = 0;
};

// A cell of the line accumulator: distance index rho and angle index 0 … 3599
// (theta = angle / 20 degrees), with the number of votes it received.
struct HoughCell
{
    int rho = 0;
    int angle = 0;
    int votes = 0;
};

// Straight-line detection over D x 3600 cells, D = trunc(sqrt(width^2 + height^2)).
// Each point votes once per angle index in the cell rho = trunc(|x cos t + y sin t|).
class HoughTransform
{
public:
    static constexpr int angleCount = 3600;

    HoughTransform(int imageWidth, int imageHeight);

    // The first cell with the most votes in the order distance ascending, then angle
    // ascending; (0, 0) with no votes. Counted angle by angle so that only one column
    // of D counters is needed, which gives the same cell as a scan of the full table.
    HoughCell winner(std::span<const HoughPoint> points) const;

    int distanceCount() const { return m_distances; }

    // The distance index of (x, y) at `angle`, exactly as the votes compute it.
    static int rhoOf(double x, double y, int angle);

    // theta in radians from an angle index, with pi in its single-precision value.
    static double thetaOf(int angle);

private:
    int m_distances = 0;
};

} // namespace stenvo
