#pragma once

#include "cstenvodoc.h"

#include <string>

namespace stenvo {

// A regular answer grid: rows x columns boxes of boxWidth x boxHeight pixels, the box of
// row r and column c having its top-left corner at (originX + c stepX, originY + r stepY)
// in the side image's pixels.
struct AnswerGrid
{
    int rows = 0;
    int columns = 0;
    int originX = 0;
    int originY = 0;
    int stepX = 0;
    int stepY = 0;
    int boxWidth = 20;
    int boxHeight = 14;
    std::u16string values; // one character per column; empty gives "ABCD..."
    Side side = Side::A;
};

struct AnswerGridOutcome
{
    bool ok = false;
    std::string message; // why nothing was added (UTF-8)
};

// Side A: appends `rows` output items named "1" ... "rows", each with one recognition
// item of one point per column. Side B: adds the same points to the side-B points of
// the first recognition item of each of the last `rows` output items. Points are placed
// and measured as a double-click places them. Nothing changes when the outcome fails.
AnswerGridOutcome addAnswerGrid(CStenvoDoc &doc, const AnswerGrid &grid);

} // namespace stenvo
