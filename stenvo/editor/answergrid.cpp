/*
 * Adds a rectangular grid of double-click-style points to a template. Every check runs before
 * anything changes, so a failed outcome leaves the document untouched. After that, each row
 * becomes either a new output item with side-A points or extra side-B points on an existing item.
 */
#include "answergrid.h"

#include "pointfactory.h"

#include <string>

namespace stenvo {

namespace {

std::u16string decimal(int value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

} // namespace

AnswerGridOutcome addAnswerGrid(CStenvoDoc &doc, const AnswerGrid &grid)
{
    AnswerGridOutcome outcome;
    if (grid.rows < 1 || grid.columns < 1 || grid.boxWidth < 1 || grid.boxHeight < 1) {
        outcome.message = "rows, columns and the box size must be at least 1";
        return outcome;
    }
    std::u16string values = grid.values;
    if (values.empty()) {
        for (int c = 0; c < grid.columns; ++c)
            values.push_back(static_cast<char16_t>(u'A' + c));
    }
    if (static_cast<int>(values.size()) < grid.columns) {
        outcome.message = "--values has fewer characters than there are columns";
        return outcome;
    }
    const char *sideName = grid.side == Side::A ? "A" : "B";
    if (grid.side == Side::B && !doc.content().hasSecondary) {
        outcome.message = "the table has no side B";
        return outcome;
    }
    const SheetSide &sheet = doc.sheet(grid.side);
    if (!sheet.image) {
        outcome.message = std::string("side ") + sideName + " has no sheet image with a table frame";
        return outcome;
    }
    auto &items = doc.content().outputItems;
    // Side B targets the last rows output items; e.g. 10 items and 4 rows give first 6, so items 7
    // to 10 in the message's 1-based count.
    const int first = static_cast<int>(items.size()) - grid.rows;
    if (grid.side == Side::B) {
        if (first < 0) {
            outcome.message = "the template has fewer output items than --rows";
            return outcome;
        }
        for (int r = 0; r < grid.rows; ++r) {
            // Checked for every row before anything is added, so a missing recognition item fails
            // without leaving a partial grid.
            if (items[first + r].recItems.empty()) {
                outcome.message = "output item " + std::to_string(first + r + 1) + " has no recognition item";
                return outcome;
            }
        }
    }

    for (int r = 0; r < grid.rows; ++r) {
        std::vector<RecPoint> points;
        for (int c = 0; c < grid.columns; ++c) {
            const int x = grid.originX + c * grid.stepX;
            // With origin (100, 50), steps (30, 25) and row 1, column 2, the box corner is (160,
            // 75).
            const int y = grid.originY + r * grid.stepY;
            points.push_back(makeClickedPoint(sheet, x, y, grid.boxWidth, grid.boxHeight, values.substr(c, 1)));
        }
        if (grid.side == Side::A) {
            COutPutItem item;
            item.name = decimal(r + 1);
            item.recItems.emplace_back();
            item.recItems.back().sideA = std::move(points);
            items.push_back(std::move(item));
        } else {
            // Appended after any side-B points the first recognition item already has.
            auto &target = items[first + r].recItems.front().sideB;
            target.insert(target.end(), points.begin(), points.end());
        }
    }
    doc.setModified(true);
    outcome.ok = true;
    return outcome;
}

} // namespace stenvo
