/*
 * Removes the selected recognition item and its points as an undoable command, then selects a
 * neighbour or the parent output item.
 */
#include "deleterecitem.h"

#include <algorithm>

namespace stenvo {

DeleteRecItem::DeleteRecItem(TemplateEditor &editor)
    : TemplateCommand(editor, QStringLiteral("删除识别项"))
{
}

void DeleteRecItem::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    if (selection.level != NodeLevel::RecItem)
        return;
    auto &recs = doc.content().outputItems[selection.outputItem].recItems;
    recs.erase(recs.begin() + selection.recItem);
    const int count = static_cast<int>(recs.size());
    // If no recognition items remain, the output item is selected. Otherwise min keeps the index
    // in range, so removing index 1 of 2 selects index 0.
    if (count == 0)
        selectNode(selection, TreeSelection::outputItemAt(selection.outputItem));
    else
        selectNode(selection, TreeSelection::recItemAt(selection.outputItem, std::min(selection.recItem, count - 1)));
}

} // namespace stenvo
