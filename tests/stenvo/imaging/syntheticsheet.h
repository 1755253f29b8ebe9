#pragma once

// Draws scanned-looking answer sheets for tests and benchmarks: a printed table with
// a thick outer border, grid lines and answer boxes on a light grey page, with a title
// above the table and scanner specks, optionally turned by a small angle.

#include "imaging/greyimage.h"

#include <cmath>
#include <cstdint>

namespace stenvo::testsheets {

struct SheetLayout
{
    int width = 1000;
    int height = 1400;
    // The table's outer edges (inclusive) before turning.
    int top = 200;
    int bottom = 1199;
    int left = 100;
    int right = 899;
    int border = 3;       // thickness of the outer border
    int gridRows = 8;     // inner horizontal lines
    int gridColumns = 4;  // inner vertical lines
    int boxesPerRow = 10; // 20 x 20 answer boxes per grid row
    double degrees = 0.0; // counter-clockwise on screen
    bool title = true;
    bool specks = true;
    std::uint8_t ink = 20;
    std::uint8_t paper = 230;
};

inline bool onTable(const SheetLayout &s, double x, double y)
{
    if (x < s.left || x >= s.right + 1 || y < s.top || y >= s.bottom + 1)
        return false;
    if (x < s.left + s.border || x >= s.right + 1 - s.border || y < s.top + s.border || y >= s.bottom + 1 - s.border)
        return true;
    const double cellH = double(s.bottom - s.top + 1) / (s.gridRows + 1);
    const double cellW = double(s.right - s.left + 1) / (s.gridColumns + 1);
    for (int r = 1; r <= s.gridRows; ++r) {
        const double ly = s.top + r * cellH;
        if (y >= ly && y < ly + 2)
            return true;
        // Answer boxes, 1 pixel outlines, in the middle of each cell row.
        const double by = ly - cellH / 2 - 10;
        if (y >= by && y < by + 20) {
            for (int b = 0; b < s.boxesPerRow; ++b) {
                const double bx = s.left + 20 + b * 40.0;
                if (bx + 20 > s.right - 10)
                    break;
                if (x >= bx && x < bx + 20 && (x < bx + 1 || x >= bx + 19 || y < by + 1 || y >= by + 19))
                    return true;
            }
        }
    }
    for (int c = 1; c <= s.gridColumns; ++c) {
        const double lx = s.left + c * cellW;
        if (x >= lx && x < lx + 2)
            return true;
    }
    return false;
}

inline GreyImage drawSheet(const SheetLayout &s)
{
    GreyImage image(s.width, s.height, s.paper);
    const double radians = s.degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), sn = std::sin(radians);
    const double cx = s.width / 2.0, cy = s.height / 2.0;
    std::uint32_t seed = 12345;
    auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            // Turn the pixel centre back into the straight sheet (y up on screen).
            const double u = x + 0.5 - cx;
            const double v = -(y + 0.5 - cy);
            const double su = u * c + v * sn;
            const double sv = -u * sn + v * c;
            const double sx = su + cx;
            const double sy = cy - sv;
            // Paper and ink vary by a few levels, as on a scan.
            std::uint8_t value = static_cast<std::uint8_t>(s.paper - 8 + next() % 17);
            if (onTable(s, sx, sy))
                value = static_cast<std::uint8_t>(s.ink + next() % 30);
            else if (s.title && sy >= s.top - 80 && sy < s.top - 50 && sx >= s.left + 100 && sx < s.right - 100
                     && (int(sx) / 12) % 2 == 0)
                value = static_cast<std::uint8_t>(s.ink + next() % 30); // title "characters", 30 rows high
            if (s.specks && next() % 5000 == 0)
                value = s.ink;
            image.at(x, y) = value;
        }
    }
    return image;
}

// A white image with black rectangles; for exact tests of the analysis steps.
inline void fillRect(GreyImage &image, int x1, int y1, int x2, int y2, std::uint8_t value = 0)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (image.contains(x, y))
                image.at(x, y) = value;
}

// A plain black outline of the given thickness.
inline void drawFrame(GreyImage &image, int top, int bottom, int left, int right, int thickness)
{
    fillRect(image, left, top, right, top + thickness - 1);
    fillRect(image, left, bottom - thickness + 1, right, bottom);
    fillRect(image, left, top, left + thickness - 1, bottom);
    fillRect(image, right - thickness + 1, top, right, bottom);
}

} // namespace stenvo::testsheets
