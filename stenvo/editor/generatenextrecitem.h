#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// "产生下一个识别项": on side A a new recognition item at the end of the output item
// holding the selected item's points moved by the offsets; on side B the selected item's
// side-B points, moved, are added to the next recognition item, which must exist.
class GenerateNextRecItem : public TemplateCommand
{
public:
    GenerateNextRecItem(TemplateEditor &editor, const PointOffsets &offsets);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;

private:
    PointOffsets m_offsets;
};

} // namespace stenvo
