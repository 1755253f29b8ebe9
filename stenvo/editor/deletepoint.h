#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// Deletes the selected point from the side shown. The point now at its place is
// selected, else the one before it, else its recognition item.
class DeletePoint : public TemplateCommand
{
public:
    DeletePoint(TemplateEditor &editor);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;
};

} // namespace stenvo
