#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// Inserts an empty recognition item: at the end of the selected output item, or after /
// before the selected recognition item.
class InsertRecItem : public TemplateCommand
{
public:
    InsertRecItem(TemplateEditor &editor, Placement placement);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;

private:
    Placement m_placement;
};

} // namespace stenvo
