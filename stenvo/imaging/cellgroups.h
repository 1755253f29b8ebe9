#pragma once

#include <algorithm>
#include <vector>

namespace stenvo {

// One 8-connected group of set cells of a grid: how many cells, and the columns and rows
// it spans.
struct CellGroup
{
    long long cells = 0;
    int minX = 0;
    int maxX = -1;
    int minY = 0;
    int maxY = -1;

    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

// Visits the 8-connected groups of set cells (non-zero) of a `width` x `height` grid stored
// row by row, in the order of their first cell: `onCell(x, y)` for each cell of a group, then
// `onGroup(group)` when the group is complete.
template<typename OnCell, typename OnGroup>
void forEachCellGroup(const std::vector<char> &set, int width, int height, OnCell &&onCell, OnGroup &&onGroup)
{
    std::vector<char> visited(set.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < int(set.size()); ++start) {
        if (!set[start] || visited[start])
            continue;
        visited[start] = 1;
        stack.assign(1, start);
        CellGroup group{0, width, -1, height, -1};
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % width, y = at / width;
            ++group.cells;
            group.minX = std::min(group.minX, x);
            group.maxX = std::max(group.maxX, x);
            group.minY = std::min(group.minY, y);
            group.maxY = std::max(group.maxY, y);
            onCell(x, y);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    const int n = ny * width + nx;
                    if (set[n] && !visited[n]) {
                        visited[n] = 1;
                        stack.push_back(n);
                    }
                }
            }
        }
        onGroup(group);
    }
}

} // namespace stenvo
