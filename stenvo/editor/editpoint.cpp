/*
 * Sets the value of the selected point on the side shown as an undoable command. Other selection
 * levels do nothing, and the point's geometry is left unchanged.
 */
#include "editpoint.h"

#include <algorithm>

namespace stenvo {

EditPoint::EditPoint(TemplateEditor &editor, const std::u16string &value)
    : TemplateCommand(editor, QStringLiteral("编辑识别点"))
    , m_value(value)
{
}

void EditPoint::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    if (selection.level != NodeLevel::Point)
        return;
    doc.content()
        .outputItems[selection.outputItem]
        .recItems[selection.recItem]
        .points(doc.sideShown())[selection.point]
        .value = m_value;
}

} // namespace stenvo
