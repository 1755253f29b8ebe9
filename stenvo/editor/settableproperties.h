#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// Stores the table-properties dialog: the texts, the side edited, the A/B mark mode and
// the expansion. The selection stays when it still exists on the side now shown.
class SetTableProperties : public TemplateCommand
{
public:
    SetTableProperties(TemplateEditor &editor, const TableProperties &properties);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;

private:
    TableProperties m_properties;
};

} // namespace stenvo
