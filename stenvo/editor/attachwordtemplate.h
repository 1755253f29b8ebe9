#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// Attaches a Word file: its name without folder and extension, and its bytes followed
// by one byte 0.
class AttachWordTemplate : public TemplateCommand
{
public:
    AttachWordTemplate(TemplateEditor &editor, const std::u16string &name, const std::vector<std::uint8_t> &bytes);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;
    bool changesWordTemplate() const override { return true; }

private:
    std::u16string m_name;
    std::vector<std::uint8_t> m_bytes;
};

} // namespace stenvo
