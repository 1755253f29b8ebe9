#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// Inserts a new output item with the dialog's fields: at the end (table selected) or
// after / before the selected output item.
class InsertOutputItem : public TemplateCommand
{
public:
    InsertOutputItem(TemplateEditor &editor, Placement placement, const COutPutItem &fields);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;

private:
    Placement m_placement;
    COutPutItem m_fields;
};

} // namespace stenvo
