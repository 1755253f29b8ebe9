#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// Deletes the selected output item with its recognition items. The item now at its
// place is selected, else the one before it, else the table.
class DeleteOutputItem : public TemplateCommand
{
public:
    DeleteOutputItem(TemplateEditor &editor);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;
};

} // namespace stenvo
