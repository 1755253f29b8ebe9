/*
 * Removes the selected output item as an undoable command and moves the selection to a
 * neighbouring node.
 */
#include "deleteoutputitem.h"

#include <algorithm>

namespace stenvo {

DeleteOutputItem::DeleteOutputItem(TemplateEditor &editor)
    : TemplateCommand(editor, QStringLiteral("删除输出项"))
{
}

void DeleteOutputItem::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    if (selection.level != NodeLevel::OutputItem)
        return;
    auto &items = doc.content().outputItems;
    items.erase(items.begin() + selection.outputItem);
    const int count = static_cast<int>(items.size());
    // When the list becomes empty, the table node is selected only if the template has a name;
    // otherwise nothing is selected. In other cases min keeps the same index unless the last item
    // went, so deleting index 4 of 5 selects index 3.
    if (count == 0)
        selectNode(selection, doc.content().name.empty() ? TreeSelection::none() : TreeSelection::table());
    else
        selectNode(selection, TreeSelection::outputItemAt(std::min(selection.outputItem, count - 1)));
}

} // namespace stenvo
