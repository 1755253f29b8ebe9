/*
 * Creates the next output item from the selected one as an undoable command. On side A it inserts
 * a shifted copy; on side B it adds shifted side-B points to the following item.
 */
#include "generatenextoutputitem.h"

#include "outputitemshift.h"

namespace stenvo {

GenerateNextOutputItem::GenerateNextOutputItem(TemplateEditor &editor, const std::u16string &name,
                                               const PointOffsets &offsets)
    : TemplateCommand(editor, QStringLiteral("产生下一输出项"))
    , m_name(name)
    , m_offsets(offsets)
{
}

void GenerateNextOutputItem::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    if (selection.level != NodeLevel::OutputItem)
        return;
    auto &items = doc.content().outputItems;
    const int source = selection.outputItem;
    if (doc.sideShown() == Side::A) {
        COutPutItem next = shiftedSideACopy(doc, items[source], m_offsets);
        next.name = m_name;
        // The copy is inserted directly after the source, so later items move up one index and the
        // new item is selected.
        items.insert(items.begin() + source + 1, std::move(next));
        selectNode(selection, TreeSelection::outputItemAt(source + 1));
        return;
    }
    // On side B no item is created. A failure reports the bad-parameter message and leaves the
    // selection where it was.
    if (!addShiftedSideBPoints(doc, source, source + 1, m_offsets)) {
        setMessage(kBadParameterMessage);
        return;
    }
    selectNode(selection, TreeSelection::outputItemAt(source + 1));
}

} // namespace stenvo
