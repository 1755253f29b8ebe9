/*
 * Inserts a new output item built from the dialog's fields as an undoable command, then selects
 * it.
 */
#include "insertoutputitem.h"

#include <algorithm>

namespace stenvo {

InsertOutputItem::InsertOutputItem(TemplateEditor &editor, Placement placement, const COutPutItem &fields)
    : TemplateCommand(editor, QStringLiteral("插入输出项"))
    , m_placement(placement)
    , m_fields(fields)
{
}

void InsertOutputItem::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    auto &items = doc.content().outputItems;
    int index;
    // End is valid only with the table selected, and Before or After only with an output item
    // selected; any other pairing does nothing. For example, After on item 2 inserts at index 3.
    if (selection.level == NodeLevel::Table && m_placement == Placement::End)
        index = static_cast<int>(items.size());
    else if (selection.level == NodeLevel::OutputItem && m_placement != Placement::End)
        index = m_placement == Placement::After ? selection.outputItem + 1 : selection.outputItem;
    else
        return;
    COutPutItem item = m_fields;
    // The new item always starts without recognition items, even if the fields passed in carry
    // some.
    item.recItems.clear();
    items.insert(items.begin() + index, std::move(item));
    selectNode(selection, TreeSelection::outputItemAt(index));
}

} // namespace stenvo
