/*
 * Inserts an empty recognition item into the selected output item and then selects the new item.
 * The index comes from both the selection level and the placement; any other pairing leaves the
 * document unchanged.
 */
#include "insertrecitem.h"

#include <algorithm>

namespace stenvo {

InsertRecItem::InsertRecItem(TemplateEditor &editor, Placement placement)
    : TemplateCommand(editor, QStringLiteral("插入识别项"))
    , m_placement(placement)
{
}

void InsertRecItem::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    auto &items = doc.content().outputItems;
    int index;
    // Example: with recognition item 2 selected, After gives index 3 and any other non-End
    // placement gives 2, pushing the old item down. End from an output item holding 4 items gives
    // 4.
    if (selection.level == NodeLevel::OutputItem && m_placement == Placement::End)
        index = static_cast<int>(items[selection.outputItem].recItems.size());
    else if (selection.level == NodeLevel::RecItem && m_placement != Placement::End)
        index = m_placement == Placement::After ? selection.recItem + 1 : selection.recItem;
    else
        return;
    auto &recs = items[selection.outputItem].recItems;
    recs.insert(recs.begin() + index, CRecItem{});
    selectNode(selection, TreeSelection::recItemAt(selection.outputItem, index));
}

} // namespace stenvo
