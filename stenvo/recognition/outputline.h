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

// The output line of one ballot: the output items in order joined by "$", each recognition
// item one character whatever its output item's mode: "#" none marked, the value of the one
// marked point, "*" several marked. Ballot imports take the marks by position, so no item
// may give more or fewer. Items of bar-code and image-capture output items give "#" each;
// an output item without recognition items gives nothing.
// Every value must be one character (see ballotValueProblem).
std::u16string composeBallotLine(const std::vector<COutPutItem> &outputs,
                                 const std::vector<std::vector<ItemMarks>> &marks);

// The recognition items with more than one marked point.
int itemsWithSeveralMarks(const std::vector<std::vector<ItemMarks>> &marks);

// The first point of a mark-recognition item whose value is not exactly one character, as
// "output item name, recognition item number, value"; empty when every value is one
// character, as a ballot needs.
std::u16string ballotValueProblem(const std::vector<COutPutItem> &outputs);

} // namespace stenvo
