/*
 * A command that copies a Word file's name and bytes at construction and writes them into the
 * template when applied.
 */
#include "attachwordtemplate.h"

#include <algorithm>

namespace stenvo {

AttachWordTemplate::AttachWordTemplate(TemplateEditor &editor, const std::u16string &name,
                                       const std::vector<std::uint8_t> &bytes)
    : TemplateCommand(editor, QStringLiteral("附加WORD版模板"))
    , m_name(name)
    , m_bytes(bytes)
{
}

void AttachWordTemplate::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    (void)selection;
    doc.content().wordTemplateName = m_name;
    doc.content().wordTemplate = m_bytes;
    // The bytes are reassigned from the stored copy first, so each apply leaves exactly one
    // trailing 0.
    doc.content().wordTemplate.push_back(0);
}

} // namespace stenvo
