#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// A box drawn or moved on the sheet, stored as the A/B mark or into the selected point.
class PlaceBox : public TemplateCommand
{
public:
    PlaceBox(TemplateEditor &editor, const PixelBox &box);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;

private:
    PixelBox m_box;
};

} // namespace stenvo
