/*
 * Builds the two halves of a shifted output-item copy. Each point is moved by shiftPoint with the
 * document's stored expansion and fitted to the ink on that side's sheet. Side A produces a new
 * item. Side B points are appended to an item that must already exist.
 */
#include "outputitemshift.h"

namespace stenvo {

COutPutItem shiftedSideACopy(const CStenvoDoc &doc, const COutPutItem &source, const PointOffsets &offsets)
{
    const EditorState &state = doc.editorState();
    const SheetSide &sheet = doc.sheet(Side::A);
    COutPutItem copy = source;
    copy.recItems.clear();
    for (const CRecItem &rec : source.recItems) {
        CRecItem moved;
        for (const RecPoint &point : rec.sideA)
            moved.sideA.push_back(shiftPoint(point, sheet, offsets, state.expandHorizontal, state.expandVertical));
        copy.recItems.push_back(std::move(moved));
    }
    return copy;
}

bool addShiftedSideBPoints(CStenvoDoc &doc, int from, int to, const PointOffsets &offsets)
{
    auto &items = doc.content().outputItems;
    if (to < 0 || to >= static_cast<int>(items.size()))
        return false;
    const EditorState &state = doc.editorState();
    const SheetSide &sheet = doc.sheet(Side::B);
    // `from` is not range-checked here, so the caller must pass a valid index.
    const std::size_t recCount = items[from].recItems.size();
    for (std::size_t r = 0; r < recCount; ++r) {
        if (r >= items[to].recItems.size())
            return false;
        // Collecting the moved points first means appending never alters the vector being read,
        // even when `from` equals `to`.
        std::vector<RecPoint> moved;
        for (const RecPoint &point : items[from].recItems[r].sideB)
            moved.push_back(shiftPoint(point, sheet, offsets, state.expandHorizontal, state.expandVertical));
        auto &target = items[to].recItems[r].sideB;
        target.insert(target.end(), moved.begin(), moved.end());
    }
    return true;
}

} // namespace stenvo
