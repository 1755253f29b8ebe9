#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// Stores a new representative value into the selected point.
class EditPoint : public TemplateCommand
{
public:
    EditPoint(TemplateEditor &editor, const std::u16string &value);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;

private:
    std::u16string m_value;
};

} // namespace stenvo
