#include "outputline.h"

namespace stenvo {

namespace {

std::u16string itemText(const CRecItem &item, const ItemMarks &marks, bool oneMarkOnly)
{
    std::u16string values;
    int marked = 0;
    auto collect = [&](const std::vector<RecPoint> &points, const std::vector<bool> &flags) {
        for (std::size_t p = 0; p < points.size() && p < flags.size(); ++p) {
            if (flags[p]) {
                values += points[p].value;
                ++marked;
            }
        }
    };
    collect(item.sideA, marks.sideA);
    collect(item.sideB, marks.sideB);
    if (marked == 0)
        return u"#";
    if (marked > 1 && oneMarkOnly)
        return u"*";
    return values;
}

} // namespace

std::u16string composeLine(const std::vector<COutPutItem> &outputs, const std::vector<std::vector<ItemMarks>> &marks)
{
    std::u16string line;
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        if (o > 0)
            line += u'$';
        const COutPutItem &output = outputs[o];
        if (output.recognitionType != 0 || output.recItems.empty()) {
            line += u'#';
            continue;
        }
        for (std::size_t i = 0; i < output.recItems.size(); ++i) {
            const ItemMarks none;
            const ItemMarks &m = o < marks.size() && i < marks[o].size() ? marks[o][i] : none;
            line += itemText(output.recItems[i], m, output.multiMode == 1);
        }
    }
    return line;
}

} // namespace stenvo
