/*
 * Turns per-box mark flags into one UTF-16 result line per sheet and checks templates for ballot
 * use. compose() walks the outputs in order, joined by '$'. For each recognition item it
 * concatenates the values of the marked points, side A first, then side B. Outputs whose
 * recognitionType is not 0, or that have no items, write '#' placeholders instead. A missing entry
 * in marks reads as an item with no marks.
 */
#include "outputline.h"

#include <algorithm>
#include <string>

namespace stenvo {

namespace {

std::u16string u16number(int n)
{
    const std::string digits = std::to_string(n);
    // Each ASCII digit and minus sign is copied unchanged into a char16_t.
    return std::u16string(digits.begin(), digits.end());
}

enum class Reading { AllValues, OneMark, BallotPosition };

std::u16string itemText(const CRecItem &item, const ItemMarks &marks, Reading reading)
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
    // No marked point gives '#'. More than one gives '*' in the one-mark and ballot readings,
    // while AllValues joins every marked value: marked values A and C give "AC".
    if (marked == 0)
        return u"#";
    if (marked > 1 && reading != Reading::AllValues)
        return u"*";
    return values;
}

std::u16string compose(const std::vector<COutPutItem> &outputs, const std::vector<std::vector<ItemMarks>> &marks,
                       bool ballot)
{
    std::u16string line;
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        if (o > 0)
            line += u'$';
        const COutPutItem &output = outputs[o];
        if (output.recognitionType != 0 || output.recItems.empty()) {
            line += ballot ? std::u16string(output.recItems.size(), u'#') : u"#"; // a ballot position per item
            continue;
        }
        const Reading reading =
            ballot ? Reading::BallotPosition : (output.multiMode == 1 ? Reading::OneMark : Reading::AllValues);
        for (std::size_t i = 0; i < output.recItems.size(); ++i) {
            const ItemMarks none;
            // collect stops at the shorter of points and flags, so points without a flag count as
            // unmarked.
            const ItemMarks &m = o < marks.size() && i < marks[o].size() ? marks[o][i] : none;
            line += itemText(output.recItems[i], m, reading);
        }
    }
    return line;
}

} // namespace

std::u16string composeLine(const std::vector<COutPutItem> &outputs, const std::vector<std::vector<ItemMarks>> &marks)
{
    return compose(outputs, marks, false);
}

std::u16string composeBallotLine(const std::vector<COutPutItem> &outputs,
                                 const std::vector<std::vector<ItemMarks>> &marks)
{
    return compose(outputs, marks, true);
}

int itemsWithSeveralMarks(const std::vector<std::vector<ItemMarks>> &marks)
{
    int items = 0;
    for (const std::vector<ItemMarks> &output : marks) {
        for (const ItemMarks &item : output) {
            const auto count = std::count(item.sideA.begin(), item.sideA.end(), true)
                               + std::count(item.sideB.begin(), item.sideB.end(), true);
            // Items are counted, not marks: an item with three marks adds 1.
            items += count > 1;
        }
    }
    return items;
}

std::u16string ballotValueProblem(const std::vector<COutPutItem> &outputs)
{
    for (const COutPutItem &output : outputs) {
        if (output.recognitionType != 0)
            continue;
        for (std::size_t i = 0; i < output.recItems.size(); ++i) {
            for (Side side : {Side::A, Side::B}) {
                for (const RecPoint &point : output.recItems[i].points(side)) {
                    // A ballot line gives one character per item only when each point's value is
                    // exactly one UTF-16 unit. The first value that is not is reported with the
                    // output name and the 1-based item number.
                    if (point.value.size() != 1)
                        return output.name + u"，第" + u16number(int(i) + 1) + u"个识别项，代表值“" + point.value
                               + u"”";
                }
            }
        }
    }
    // An empty string means every value is one unit long.
    return {};
}

} // namespace stenvo
