#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// "产生下一个识别点": the selected point moved by the offsets, with the dialog's value,
// inserted right after it.
class GenerateNextPoint : public TemplateCommand
{
public:
    GenerateNextPoint(TemplateEditor &editor, const std::u16string &value, const PointOffsets &offsets);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;

private:
    std::u16string m_value;
    PointOffsets m_offsets;
};

} // namespace stenvo
