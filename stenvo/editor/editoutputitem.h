#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// Stores the dialog's fields into the selected output item; its recognition items stay.
class EditOutputItem : public TemplateCommand
{
public:
    EditOutputItem(TemplateEditor &editor, const COutPutItem &fields);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;

private:
    COutPutItem m_fields;
};

} // namespace stenvo
