#pragma once

#include "coutputitem.h"

#include <string>
#include <vector>

namespace stenvo {

// The marks found for one recognition item: one flag per point, side A then side B.
struct ItemMarks
{
    std::vector<bool> sideA;
    std::vector<bool> sideB;
};

// The output line of one sheet: the output items in order joined by "$". An item's text
// is the text of each of its recognition items in order: the value of its marked point;
// "#" when none is marked; with several marked, all their values in point order, or "*"
// when the output item allows one mark only (multiMode 1). Bar-code and image-capture
// items are not read and give "#". `marks[o][i]` belongs to recognition item i of
// output item o.
std::u16string composeLine(const std::vector<COutPutItem> &outputs, const std::vector<std::vector<ItemMarks>> &marks);

} // namespace stenvo
