#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// Clears the whole template, images included ("删除表格").
class DeleteTable : public TemplateCommand
{
public:
    DeleteTable(TemplateEditor &editor);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;
    bool changesImages() const override { return true; }
    bool changesWordTemplate() const override { return true; }
};

} // namespace stenvo
