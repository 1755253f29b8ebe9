/*
 * Wraps a sheet box as a template command whose apply passes it, with the current selection, to
 * applyBoxToTemplate.
 */
#include "placebox.h"

#include "boxplacement.h"

namespace stenvo {

PlaceBox::PlaceBox(TemplateEditor &editor, const PixelBox &box)
    : TemplateCommand(editor, QStringLiteral("设定识别框"))
    , m_box(box)
{
}

void PlaceBox::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    applyBoxToTemplate(doc, selection, m_box);
}

} // namespace stenvo
