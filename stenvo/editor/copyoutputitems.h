#pragma once

#include "templatecommand.h"
#include "templateeditor.h"

namespace stenvo {

// "批量复制输出项". Side A: copies of the selected output item and every one after it,
// their points moved by the offsets, appended in order at the end of the list, named
// by counting on from the selected item's trailing number or, with leading-number
// counting, by increasing each source's number before its last non-digit character.
// Side B: for items selected .. `lastItem`, their side-B points, moved, are added to the
// items of the same block after them, which must exist.
class CopyOutputItems : public TemplateCommand
{
public:
    CopyOutputItems(TemplateEditor &editor, const PointOffsets &offsets, bool leadingNumber, int lastItem);

protected:
    void apply(CStenvoDoc &doc, TreeSelection &selection) override;

private:
    PointOffsets m_offsets;
    bool m_leadingNumber;
    int m_lastItem;
};

} // namespace stenvo
