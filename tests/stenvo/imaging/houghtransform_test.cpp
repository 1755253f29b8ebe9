#include "imaging/houghtransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace stenvo;

namespace {

// The full D x 3600 table scanned in its storage order: the reference the
// angle-by-angle search must agree with.
HoughCell denseWinner(const std::vector<HoughPoint> &points, int width, int height)
{
    const int d = static_cast<int>(std::sqrt(double(width) * width + double(height) * height));
    std::vector<int> table(static_cast<std::size_t>(d) * 3600, 0);
    for (const HoughPoint &p : points) {
        for (int a = 0; a < 3600; ++a) {
            const double theta = a / 20.0 * 3.1415927410125732 / 180.0;
            const int rho = static_cast<int>(std::fabs(p.x * std::cos(theta) + p.y * std::sin(theta)));
            ++table[static_cast<std::size_t>(rho) * 3600 + a];
        }
    }
    HoughCell best;
    for (int rho = 0; rho < d; ++rho)
        for (int a = 0; a < 3600; ++a)
            if (table[static_cast<std::size_t>(rho) * 3600 + a] > best.votes)
                best = HoughCell{rho, a, table[static_cast<std::size_t>(rho) * 3600 + a]};
    return best;
}

} // namespace

TEST(HoughTransform, HorizontalRowWinsAtNinetyDegreesWithTheSinglePrecisionPi)
{
    std::vector<HoughPoint> row;
    for (int x = 8; x <= 80; x += 8)
        row.push_back({x, 10});
    const HoughCell cell = HoughTransform(100, 100).winner(row);
    // pi rounded to single precision puts theta a hair past 90 degrees, so the
    // points fall just short of 10 and truncate to 9.
    EXPECT_EQ(cell.angle, 1800);
    EXPECT_EQ(cell.rho, 9);
    EXPECT_EQ(cell.votes, 10);
}

TEST(HoughTransform, TiesGoToTheSmallerDistanceThenTheSmallerAngle)
{
    // Two vertical lines with the same number of points: the nearer one wins, and of
    // the many angles that gather its three points at that distance, the smallest.
    const std::vector<HoughPoint> twoLines = {{30, 0}, {30, 8}, {30, 16}, {60, 0}, {60, 8}, {60, 16}};
    const HoughCell cell = HoughTransform(100, 100).winner(twoLines);
    const HoughCell expected = denseWinner(twoLines, 100, 100);
    EXPECT_EQ(cell.votes, 3);
    EXPECT_LE(cell.rho, 30);
    EXPECT_EQ(cell.rho, expected.rho);
    EXPECT_EQ(cell.angle, expected.angle);
    for (int a = 0; a < cell.angle; ++a) {
        int atDistance = 0;
        for (const HoughPoint &p : twoLines)
            atDistance += HoughTransform::rhoOf(p.x, p.y, a) == cell.rho;
        ASSERT_LT(atDistance, 3) << "an earlier angle also gathers the line at " << a;
    }

    // A single point votes once everywhere: the first cell of the table wins.
    const std::vector<HoughPoint> one = {{0, 5}};
    const HoughCell first = HoughTransform(100, 100).winner(one);
    EXPECT_EQ(first.rho, 0);
    EXPECT_EQ(first.angle, 0);

    // No points at all: cell (0, 0) with no votes.
    const HoughCell none = HoughTransform(100, 100).winner({});
    EXPECT_EQ(none.rho, 0);
    EXPECT_EQ(none.angle, 0);
    EXPECT_EQ(none.votes, 0);
}

TEST(HoughTransform, AgreesWithAFullTableScan)
{
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const int width = 60 + round * 10, height = 50;
        std::vector<HoughPoint> points;
        // A slightly tilted edge plus stray points, like the first ink of sampled columns.
        for (int x = 0; x < width; x += 8)
            points.push_back({x, 20 + x * round / 40});
        for (int i = 0; i < round; ++i)
            points.push_back({int(random() % width), int(random() % height)});
        const HoughCell expected = denseWinner(points, width, height);
        const HoughCell actual = HoughTransform(width, height).winner(points);
        EXPECT_EQ(actual.rho, expected.rho);
        EXPECT_EQ(actual.angle, expected.angle);
        EXPECT_EQ(actual.votes, expected.votes);
    }
}
