/*
 * Finds the printed table's outer frame on a photograph and renders the photograph straight.
 * findPhotoFrames shrinks the photograph by block averaging, marks ink against the brightest paper
 * nearby, and takes large thin ink groups away from the edge as rough quadrilaterals built from
 * their extreme points. Each rough side is then refined on the full-size photograph: the border's
 * outer edge is located across it at many points and fitted with a line. Neighbouring lines are
 * intersected for the corners, and a candidate is dropped when any side or corner fails.
 * rectifyPhoto samples the photograph bilinearly through a perspective map.
 */
#include "photoframe.h"

#include "imaging/cellgroups.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace stenvo {

namespace {

// The photograph is searched at about a thousand pixels on its long side.
constexpr int kSearchSize = 1000;
// Ink is darker than this share of the brightest paper nearby: printed black and pen
// marks are, a desk, shadows and the light falling off toward the corners are not.
constexpr double kInkShare = 0.3;
// Side, in small-picture pixels, of the blocks whose brightest pixel stands for the paper; each
// pixel is judged against the brightest of its block's 3x3 neighbourhood.
constexpr int kPaperBlock = 16;

// The shrunk picture and the whole number each side of the photograph was divided by.
struct Small
{
    GreyImage image;
    int factor = 1;
};

Small shrink(const GreyImage &photo)
{
    Small s;
    // The factor is the long side over kSearchSize, rounded up and at least 1: a 4032x3024
    // photograph gives ceil(4.032) = 5, so 806x604 pixels. Each pixel is the truncated mean of a
    // 5x5 block, and the 2 columns past 806*5 are dropped.
    s.factor = std::max(1, int(std::ceil(std::max(photo.width, photo.height) / double(kSearchSize))));
    const int f = s.factor;
    s.image = GreyImage(photo.width / f, photo.height / f);
    std::vector<int> sums(static_cast<std::size_t>(s.image.width));
    for (int y = 0; y < s.image.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int dy = 0; dy < f; ++dy) {
            const std::uint8_t *row = photo.row(y * f + dy);
            for (int x = 0; x < s.image.width; ++x)
                for (int dx = 0; dx < f; ++dx)
                    sums[x] += row[x * f + dx];
        }
        std::uint8_t *out = s.image.row(y);
        for (int x = 0; x < s.image.width; ++x)
            out[x] = static_cast<std::uint8_t>(sums[x] / (f * f));
    }
    return s;
}

// Ink of the small picture against the brightest paper of the blocks around each pixel.
std::vector<char> inkMask(const GreyImage &small)
{
    // The block grid rounds up, so partial blocks at the right and bottom get a maximum of their
    // own.
    const int bw = (small.width + kPaperBlock - 1) / kPaperBlock, bh = (small.height + kPaperBlock - 1) / kPaperBlock;
    std::vector<int> blockMax(static_cast<std::size_t>(bw) * bh, 0);
    for (int y = 0; y < small.height; ++y) {
        const std::uint8_t *row = small.row(y);
        for (int x = 0; x < small.width; ++x) {
            int &m = blockMax[std::size_t(y / kPaperBlock) * bw + x / kPaperBlock];
            m = std::max(m, int(row[x]));
        }
    }
    // Taking the maximum over the surrounding 3x3 blocks, clipped at the grid's edge, lets a block
    // lying wholly inside a thick line still see paper beside it.
    std::vector<int> paper(blockMax.size(), 0);
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            int m = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = bx + dx, ny = by + dy;
                    if (nx >= 0 && ny >= 0 && nx < bw && ny < bh)
                        m = std::max(m, blockMax[std::size_t(ny) * bw + nx]);
                }
            paper[std::size_t(by) * bw + bx] = m;
        }
    std::vector<char> mask(static_cast<std::size_t>(small.width) * small.height, 0);
    for (int y = 0; y < small.height; ++y) {
        const std::uint8_t *row = small.row(y);
        for (int x = 0; x < small.width; ++x) {
            const int p = paper[std::size_t(y / kPaperBlock) * bw + x / kPaperBlock];
            // Where even the brightest paper nearby is 60 or darker (a desk, deep shadow), nothing
            // counts as ink. With paper at 200, pixels below 60 are ink.
            mask[std::size_t(y) * small.width + x] = p > 60 && row[x] < kInkShare * p;
        }
    }
    return mask;
}

// boxArea is the group's bounding-box area, used only to rank the rings.
struct Ring
{
    long long boxArea = 0;
    std::array<PointF, 4> corners; // on the small picture
};

// Large thin groups of ink that do not touch the picture's edge, largest first, with the
// extreme points of each as its corners.
std::vector<Ring> rings(const std::vector<char> &mask, int w, int h)
{
    std::vector<Ring> found;
    // corner[k] is the first cell reaching best[k]: 0 top-left, 1 top-right, 2 bottom-right, 3
    // bottom-left, the order PhotoFrame uses. The lambdas expect onCell to be called for a group's
    // cells before onGroup is called for that group, which then resets the extremes.
    double best[4]; // x+y min, x-y max, x+y max, x-y min
    PointF corner[4];
    auto startGroup = [&] {
        best[0] = best[3] = 1e18;
        best[1] = best[2] = -1e18;
    };
    startGroup();
    auto onCell = [&](int x, int y) {
        const double sum = x + y, diff = x - y;
        if (sum < best[0]) {
            best[0] = sum;
            corner[0] = {double(x), double(y)};
        }
        if (diff > best[1]) {
            best[1] = diff;
            corner[1] = {double(x), double(y)};
        }
        if (sum > best[2]) {
            best[2] = sum;
            corner[2] = {double(x), double(y)};
        }
        if (diff < best[3]) {
            best[3] = diff;
            corner[3] = {double(x), double(y)};
        }
    };
    auto onGroup = [&](const CellGroup &g) {
        const long long area = (long long)g.width() * g.height();
        const bool touchesEdge = g.minX == 0 || g.minY == 0 || g.maxX == w - 1 || g.maxY == h - 1;
        // A ring must not touch the picture's edge, must span at least a quarter of the picture
        // both ways, and must fill at most a third of its box. For example, a 500x400 box holding
        // 40000 cells passes, since 120000 <= 200000, while a solid blob fails.
        if (!touchesEdge && g.maxX - g.minX >= w / 4 && g.maxY - g.minY >= h / 4 && g.cells * 3 <= area)
            found.push_back({area, {corner[0], corner[1], corner[2], corner[3]}});
        startGroup();
    };
    forEachCellGroup(mask, w, h, onCell, onGroup);
    // The largest bounding box comes first, and at most three candidates are kept.
    std::sort(found.begin(), found.end(), [](const Ring &a, const Ring &b) { return a.boxArea > b.boxArea; });
    if (found.size() > 3)
        found.resize(3);
    return found;
}

// Bilinear sampling with pixel centres at +0.5: (10.5, 20.5) gives exactly pixel (10, 20). It
// returns -1 when the 2x2 neighbourhood is not wholly on the image.
double sample(const GreyImage &image, double x, double y)
{
    x -= 0.5;
    y -= 0.5;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    if (x0 < 0 || y0 < 0 || x0 + 1 >= image.width || y0 + 1 >= image.height)
        return -1.0;
    const double fx = x - x0, fy = y - y0;
    const std::uint8_t *a = image.row(y0) + x0, *b = image.row(y0 + 1) + x0;
    return (a[0] * (1 - fx) + a[1] * fx) * (1 - fy) + (b[0] * (1 - fx) + b[1] * fx) * fy;
}

struct Line
{
    double px = 0, py = 0; // a point on it
    double dx = 1, dy = 0; // its direction, unit length
};

// Total least squares: the direction is the principal axis of the points' spread, at half of
// atan2(2 sxy, sxx - syy). Points along x give sxy = 0 and angle 0, so the direction is (1, 0).
// Fewer than 8 points give no line.
std::optional<Line> fitLine(const std::vector<PointF> &points)
{
    if (points.size() < 8)
        return std::nullopt;
    double mx = 0, my = 0;
    for (const PointF &p : points) {
        mx += p.x;
        my += p.y;
    }
    mx /= double(points.size());
    my /= double(points.size());
    double sxx = 0, sxy = 0, syy = 0;
    for (const PointF &p : points) {
        sxx += (p.x - mx) * (p.x - mx);
        sxy += (p.x - mx) * (p.y - my);
        syy += (p.y - my) * (p.y - my);
    }
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    return Line{mx, my, std::cos(angle), std::sin(angle)};
}

// The outer edge of the frame's border between two rough corners, found across the border
// at points along it and fitted with a line; the points farthest off are dropped once.
std::optional<Line> borderEdge(const GreyImage &photo, PointF from, PointF to, double reach)
{
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    if (length < 10)
        return std::nullopt;
    const double tx = (to.x - from.x) / length, ty = (to.y - from.y) / length;
    // For the top side, from top-left to top-right, t = (1, 0) and n = (0, -1), which points up
    // and away from the table.
    const double nx = ty, ny = -tx; // outward for corners in clockwise order
    std::vector<PointF> points;
    constexpr int kSamples = 48;
    for (int i = 0; i < kSamples; ++i) {
        // The 48 probes run from 8 % to 92 % along the side, keeping clear of the corners.
        const double s = 0.08 + 0.84 * i / (kSamples - 1);
        const double px = from.x + (to.x - from.x) * s, py = from.y + (to.y - from.y) * s;
        std::vector<double> profile;
        // Each profile runs from outside (+reach) to inside (-reach) in half-pixel steps. A probe
        // with any sample off the photograph is skipped.
        for (double d = reach; d >= -reach; d -= 0.5)
            profile.push_back(sample(photo, px + d * nx, py + d * ny));
        if (std::find(profile.begin(), profile.end(), -1.0) != profile.end())
            continue;
        const double outside = profile.front();
        const double darkest = *std::min_element(profile.begin(), profile.end());
        // Probes with less than 40 grey levels between the outside and the darkest sample find no
        // border.
        if (outside - darkest < 40)
            continue;
        const double middle = (outside + darkest) / 2;
        // The edge is the first fall below the midway level, coming from outside, interpolated
        // between samples k-1 and k. Sample j lies at reach - 0.5 j, so with reach 21, k = 11 and
        // t = 0.5, d = 21 - 0.5 * 10.5 = 15.75.
        for (std::size_t k = 1; k < profile.size(); ++k) {
            if (profile[k] < middle) {
                const double t = (profile[k - 1] - middle) / std::max(1e-9, profile[k - 1] - profile[k]);
                const double d = reach - 0.5 * (double(k) - 1 + t);
                points.push_back({px + d * nx, py + d * ny});
                break;
            }
        }
    }
    std::optional<Line> line = fitLine(points);
    if (!line)
        return std::nullopt;
    std::vector<PointF> kept;
    for (const PointF &p : points) {
        // The perpendicular distance to the line, as the cross product with its unit direction.
        const double off = std::abs((p.x - line->px) * line->dy - (p.y - line->py) * line->dx);
        if (off <= 2.0)
            kept.push_back(p);
    }
    // The edge fails when more than half the points lie over 2 pixels off the first fit. The refit
    // again needs 8 points.
    if (kept.size() * 2 < points.size())
        return std::nullopt;
    return fitLine(kept);
}

std::optional<PointF> intersect(const Line &a, const Line &b)
{
    // With unit directions, det is the sine of the angle between the lines, so nearly parallel
    // lines meet nowhere.
    const double det = a.dx * b.dy - a.dy * b.dx;
    if (std::abs(det) < 1e-6)
        return std::nullopt;
    const double t = ((b.px - a.px) * b.dy - (b.py - a.py) * b.dx) / det;
    return PointF{a.px + t * a.dx, a.py + t * a.dy};
}

} // namespace

std::vector<PhotoFrame> findPhotoFrames(const GreyImage &photo)
{
    std::vector<PhotoFrame> frames;
    // Photographs under 200 pixels on either side give no frames.
    if (photo.width < 200 || photo.height < 200)
        return frames;
    const Small small = shrink(photo);
    const std::vector<char> mask = inkMask(small.image);
    const double f = small.factor;
    for (const Ring &ring : rings(mask, small.image.width, small.image.height)) {
        std::array<PointF, 4> rough;
        for (int i = 0; i < 4; ++i)
            rough[i] = {(ring.corners[i].x + 0.5) * f, (ring.corners[i].y + 0.5) * f};
        std::array<Line, 4> edges;
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
            // Edge i runs from corner i to corner i+1: top, right, bottom, left. The reach grows
            // with the shrink factor; f = 4 gives 18 pixels to each side.
            const std::optional<Line> edge = borderEdge(photo, rough[i], rough[(i + 1) % 4], 3 * f + 6);
            ok = edge.has_value();
            if (ok)
                edges[i] = *edge;
        }
        if (!ok)
            continue;
        PhotoFrame frame;
        for (int i = 0; i < 4 && ok; ++i) {
            // Corner i is where the previous edge meets edge i, so corner 0 is where the left and
            // top edges meet. It must lie within 4f + 10 pixels of the rough corner.
            const std::optional<PointF> corner = intersect(edges[(i + 3) % 4], edges[i]);
            ok = corner && std::hypot(corner->x - rough[i].x, corner->y - rough[i].y) < 4 * f + 10;
            if (ok)
                frame.corners[i] = *corner;
        }
        if (ok)
            frames.push_back(frame);
    }
    return frames;
}

GreyImage rectifyPhoto(const GreyImage &photo, const Perspective &toPhoto, int width, int height)
{
    // Starting at 255 leaves pixels that map off the photograph white. Values are rounded to the
    // nearest level.
    GreyImage out(width, height, 255);
    for (int y = 0; y < height; ++y) {
        std::uint8_t *row = out.row(y);
        for (int x = 0; x < width; ++x) {
            const PointF p = toPhoto.map(x + 0.5, y + 0.5);
            const double v = sample(photo, p.x, p.y);
            if (v >= 0)
                row[x] = static_cast<std::uint8_t>(v + 0.5);
        }
    }
    return out;
}

} // namespace stenvo
