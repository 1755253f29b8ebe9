#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// "产生下一输出项": on side A a copy of the selected output item with the given name, its
// points moved by the offsets, inserted right after it; on side B the selected item's
// side-B points, moved, are added to the recognition items at the same positions of the
// next output item, which must exist and have as many recognition items.
class GenerateNextOutputItem : public TemplateCommand
{
public:
    GenerateNextOutputItem(TemplateEditor &editor, const std::u16string &name, const PointOffsets &offsets);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;

private:
    std::u16string m_name;
    PointOffsets m_offsets;
};

} // namespace stenvo
