/*
 * Applies what selecting a tree node does to the document. It checks that the selection exists,
 * clears the selected flags on the side shown and stores the expansion. It then measures or fits
 * boxes at the chosen level. The first box touched becomes the scroll target. The existence check
 * guards all the indexing below, so a stale selection leaves the document untouched.
 */
#include "selectioneffects.h"

#include "boxfitting.h"

namespace stenvo {

namespace {

bool validIndex(int index, std::size_t size)
{
    // Negative indices are rejected before the unsigned cast, which would otherwise turn them into
    // huge values.
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

void fitPoint(RecPoint &point, const SheetSide &side, FitLevel level, const EditorState &state)
{
    const FittedBox fitted = fitBoxToInk(side, point.geometry, level, state.expandHorizontal, state.expandVertical);
    point.geometry = fitted.geometry;
    point.found = fitted.found ? 1 : 0;
}

} // namespace

bool selectionExists(const CStenvoDoc &doc, const TreeSelection &s)
{
    const auto &items = doc.content().outputItems;
    switch (s.level) {
    case NodeLevel::None:
        // An empty selection always exists; the table exists only once it has a name.
        return true;
    case NodeLevel::Table:
        return !doc.content().name.empty();
    case NodeLevel::OutputItem:
        return validIndex(s.outputItem, items.size());
    case NodeLevel::RecItem:
        return validIndex(s.outputItem, items.size()) && validIndex(s.recItem, items[s.outputItem].recItems.size());
    case NodeLevel::Point:
        return validIndex(s.outputItem, items.size()) && validIndex(s.recItem, items[s.outputItem].recItems.size())
               && validIndex(s.point, items[s.outputItem].recItems[s.recItem].points(doc.sideShown()).size());
    }
    return false;
}

std::optional<ScrollTarget> applySelectionEffects(CStenvoDoc &doc, const TreeSelection &selection,
                                                  double expandHorizontal, double expandVertical)
{
    if (!selectionExists(doc, selection))
        return std::nullopt;
    const Side side = doc.sideShown();
    const SheetSide &sheet = doc.sheet(side);
    auto &items = doc.content().outputItems;
    // Only the shown side's flags are cleared; the other side keeps its marks.
    for (COutPutItem &item : items)
        for (CRecItem &rec : item.recItems)
            for (RecPoint &point : rec.points(side))
                point.selected = 0;
    EditorState &state = doc.editorState();
    // Stored before any fitting, because fitPoint reads the expansion from the editor state.
    state.expandHorizontal = expandHorizontal;
    state.expandVertical = expandVertical;

    std::optional<ScrollTarget> target;
    auto fitRecItem = [&](CRecItem &rec) {
        for (RecPoint &point : rec.points(side)) {
            point.selected = 1;
            fitPoint(point, sheet, FitLevel::Item, state);
            // The target is the top-left of the first fitted point; items without points leave it
            // empty.
            if (!target)
                target = ScrollTarget{point.geometry.left, point.geometry.top};
        }
    };

    switch (selection.level) {
    case NodeLevel::Point: {
        RecPoint &point = items[selection.outputItem].recItems[selection.recItem].points(side)[selection.point];
        point.selected = 1;
        // A single point is measured where it stands, not refitted, and found needs a clean
        // outline as well as a result.
        const PixelBox box = insertionBoxFromMargins(sheet.frame, point.geometry);
        const BoxMeasurement m = measureOnSide(sheet, box);
        point.found = m.result && m.outlineClean ? 1 : 0;
        target = ScrollTarget{box.left, box.top};
        break;
    }
    case NodeLevel::RecItem:
        fitRecItem(items[selection.outputItem].recItems[selection.recItem]);
        break;
    case NodeLevel::OutputItem:
        for (CRecItem &rec : items[selection.outputItem].recItems)
            fitRecItem(rec);
        break;
    case NodeLevel::Table: {
        for (COutPutItem &item : items)
            for (CRecItem &rec : item.recItems)
                for (RecPoint &point : rec.points(side))
                    fitPoint(point, sheet, FitLevel::Table, state);
        BoxGeometry &mark = doc.content().abMark;
        // The table level fits the A/B mark only on side B with all four margins positive, and it
        // returns no scroll target.
        if (side == Side::B && mark.topMargin > 0 && mark.bottomMargin > 0 && mark.leftMargin > 0
            && mark.rightMargin > 0) {
            const FittedBox fitted =
                fitBoxToInk(sheet, mark, FitLevel::Table, state.expandHorizontal, state.expandVertical);
            mark = fitted.geometry;
            state.abMarkInked = fitted.found;
        }
        break;
    }
    case NodeLevel::None:
        break;
    }
    return target;
}

} // namespace stenvo
