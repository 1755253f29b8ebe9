#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// Deletes the selected recognition item with its points. The recognition item now at
// its place is selected, else the one before it, else its output item.
class DeleteRecItem : public TemplateCommand
{
public:
    DeleteRecItem(TemplateEditor &editor);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;
};

} // namespace stenvo
