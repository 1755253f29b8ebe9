/*
 * Replaces the selected output item's fields with the dialog's fields as an undoable command.
 */
#include "editoutputitem.h"

#include <algorithm>

namespace stenvo {

EditOutputItem::EditOutputItem(TemplateEditor &editor, const COutPutItem &fields)
    : TemplateCommand(editor, QStringLiteral("编辑输出项"))
    , m_fields(fields)
{
}

void EditOutputItem::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    if (selection.level != NodeLevel::OutputItem)
        return;
    COutPutItem &item = doc.content().outputItems[selection.outputItem];
    COutPutItem edited = m_fields;
    // The recognition items are moved over from the existing item, so any held in m_fields are
    // dropped and the tree below stays intact.
    edited.recItems = std::move(item.recItems);
    item = std::move(edited);
}

} // namespace stenvo
