/*
 * Builds a 16 x 24 grid of black-pixel shares inside the table frame and compares two such grids
 * by correlation. of() clips the frame to the picture and samples every second pixel of every
 * second row. Each sample goes to a cell by its offset over the cell size, and each cell's black
 * count is divided by its samples. similarity() is the Pearson coefficient of the cells. turned()
 * reverses the row-major cell order, which matches the table turned by 180 degrees.
 */
#include "layoutsignature.h"

#include <algorithm>
#include <cmath>

namespace stenvo {

LayoutSignature LayoutSignature::of(const GreyImage &binary, const TableFrame &frame)
{
    LayoutSignature s;
    s.m_cells.assign(columns * rows, 0.0);
    std::vector<int> counted(columns * rows, 0);
    const int top = std::max(frame.T, 0), bottom = std::min(frame.Bm, binary.height - 1);
    const int left = std::max(frame.L, 0), right = std::min(frame.R, binary.width - 1);
    // A frame still at its -1 defaults, or one clipped to a single line, leaves every cell 0,
    // which similarity() treats as flat and scores 0.
    if (bottom <= top || right <= left)
        return s;
    const double cellH = double(bottom - top + 1) / rows, cellW = double(right - left + 1) / columns;
    for (int y = top; y <= bottom; y += 2) {
        // min() keeps rounding at the last line from giving row 24.
        const int row = std::min(rows - 1, int((y - top) / cellH));
        const std::uint8_t *line = binary.row(y);
        for (int x = left; x <= right; x += 2) {
            const int cell = row * columns + std::min(columns - 1, int((x - left) / cellW));
            s.m_cells[cell] += line[x] == 0;
            ++counted[cell];
        }
    }
    for (std::size_t i = 0; i < s.m_cells.size(); ++i)
        s.m_cells[i] = counted[i] ? s.m_cells[i] / counted[i] : 0.0;
    return s;
}

double LayoutSignature::similarity(const LayoutSignature &other) const
{
    if (m_cells.size() != other.m_cells.size() || m_cells.empty())
        return 0.0;
    const double n = double(m_cells.size());
    double meanA = 0, meanB = 0;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        meanA += m_cells[i];
        meanB += other.m_cells[i];
    }
    meanA /= n;
    meanB /= n;
    double cov = 0, varA = 0, varB = 0;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        const double a = m_cells[i] - meanA, b = other.m_cells[i] - meanB;
        cov += a * b;
        varA += a * a;
        varB += b * b;
    }
    if (varA <= 0 || varB <= 0)
        return 0.0;
    return cov / std::sqrt(varA * varB);
}

LayoutSignature LayoutSignature::turned() const
{
    LayoutSignature t = *this;
    std::reverse(t.m_cells.begin(), t.m_cells.end());
    return t;
}

} // namespace stenvo
