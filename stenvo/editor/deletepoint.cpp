/*
 * Removes the selected point from the side shown as an undoable command and moves the selection to
 * a neighbour.
 */
#include "deletepoint.h"

#include <algorithm>

namespace stenvo {

DeletePoint::DeletePoint(TemplateEditor &editor)
    : TemplateCommand(editor, QStringLiteral("删除识别点"))
{
}

void DeletePoint::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    if (selection.level != NodeLevel::Point)
        return;
    // Only the shown side's list changes; the other side's points of the same recognition item
    // stay.
    auto &points = doc.content().outputItems[selection.outputItem].recItems[selection.recItem].points(doc.sideShown());
    points.erase(points.begin() + selection.point);
    const int count = static_cast<int>(points.size());
    // Deleting the only point moves the selection up to its recognition item. Removing index 2 of
    // 3 selects index 1.
    if (count == 0)
        selectNode(selection, TreeSelection::recItemAt(selection.outputItem, selection.recItem));
    else
        selectNode(selection, TreeSelection::pointAt(selection.outputItem, selection.recItem,
                                                     std::min(selection.point, count - 1)));
}

} // namespace stenvo
