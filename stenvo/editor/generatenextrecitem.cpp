/*
 * Generates the next recognition item from the selected one as an undoable command. On side A it
 * appends a new item holding the shifted side-A points. On side B it adds the shifted side-B
 * points to the recognition item that follows, which must already exist.
 */
#include "generatenextrecitem.h"

namespace stenvo {

GenerateNextRecItem::GenerateNextRecItem(TemplateEditor &editor, const PointOffsets &offsets)
    : TemplateCommand(editor, QStringLiteral("产生下一个识别项"))
    , m_offsets(offsets)
{
}

void GenerateNextRecItem::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    if (selection.level != NodeLevel::RecItem)
        return;
    const Side side = doc.sideShown();
    const EditorState &state = doc.editorState();
    const SheetSide &sheet = doc.sheet(side);
    auto &recs = doc.content().outputItems[selection.outputItem].recItems;
    // All points are shifted first, on the shown side's sheet with the editor state's expansion
    // ratios, before either branch uses them.
    std::vector<RecPoint> moved;
    for (const RecPoint &point : recs[selection.recItem].points(side))
        moved.push_back(shiftPoint(point, sheet, m_offsets, state.expandHorizontal, state.expandVertical));

    if (side == Side::A) {
        CRecItem next;
        next.sideA = std::move(moved);
        // The new item is appended at the end of the output item, not directly after the selected
        // one. Its side-B list starts empty.
        recs.push_back(std::move(next));
        selectNode(selection, TreeSelection::recItemAt(selection.outputItem, static_cast<int>(recs.size()) - 1));
        return;
    }
    const int target = selection.recItem + 1;
    // With the last recognition item selected there is no target, so only the bad-parameter
    // message is set.
    if (target >= static_cast<int>(recs.size())) {
        setMessage(kBadParameterMessage);
        return;
    }
    auto &points = recs[target].sideB;
    // The moved points are appended after the target's existing side-B points rather than
    // replacing them.
    points.insert(points.end(), moved.begin(), moved.end());
    selectNode(selection, TreeSelection::recItemAt(selection.outputItem, target));
}

} // namespace stenvo
