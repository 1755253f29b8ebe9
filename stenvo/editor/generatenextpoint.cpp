/*
 * Inserts a shifted copy of the selected point, carrying the dialog's value, directly after it as
 * an undoable command.
 */
#include "generatenextpoint.h"

namespace stenvo {

GenerateNextPoint::GenerateNextPoint(TemplateEditor &editor, const std::u16string &value, const PointOffsets &offsets)
    : TemplateCommand(editor, QStringLiteral("产生下一个识别点"))
    , m_value(value)
    , m_offsets(offsets)
{
}

void GenerateNextPoint::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    if (selection.level != NodeLevel::Point)
        return;
    const Side side = doc.sideShown();
    const EditorState &state = doc.editorState();
    auto &points = doc.content().outputItems[selection.outputItem].recItems[selection.recItem].points(side);
    // The shift uses the shown side's sheet and the expansion ratios held in the editor state, not
    // those in the settings.
    RecPoint next =
        shiftPoint(points[selection.point], doc.sheet(side), m_offsets, state.expandHorizontal, state.expandVertical);
    next.value = m_value;
    points.insert(points.begin() + selection.point + 1, std::move(next));
    // Points after the source move up one index, and the selection moves to the new point.
    selectNode(selection, TreeSelection::pointAt(selection.outputItem, selection.recItem, selection.point + 1));
}

} // namespace stenvo
