/*
 * Batch-copies output items as an undoable template command. On side A, each item from the
 * selected one to the end is copied once with shifted points and appended. On side B, the range
 * from the selected item to m_lastItem has its side-B points added to the block of the same length
 * directly after it, through addShiftedSideBPoints.
 */
#include "copyoutputitems.h"

#include "itemnaming.h"
#include "outputitemshift.h"

namespace stenvo {

CopyOutputItems::CopyOutputItems(TemplateEditor &editor, const PointOffsets &offsets, bool leadingNumber, int lastItem)
    : TemplateCommand(editor, QStringLiteral("批量复制输出项"))
    , m_offsets(offsets)
    , m_leadingNumber(leadingNumber)
    , m_lastItem(lastItem)
{
}

void CopyOutputItems::apply(CStenvoDoc &doc, TreeSelection &selection)
{
    if (selection.level != NodeLevel::OutputItem)
        return;
    auto &items = doc.content().outputItems;
    const int s = selection.outputItem;
    const int n = static_cast<int>(items.size());
    if (doc.sideShown() == Side::A) {
        const std::u16string selectedName = items[s].name;
        // n is taken before appending, so only the original items are copied. Trailing numbers
        // count on from the selected name: with s = 2 and n = 5, the copies k = 0, 1, 2 add 3, 4
        // and 5.
        for (int i = s, k = 0; i < n; ++i, ++k) {
            COutPutItem copy = shiftedSideACopy(doc, items[i], m_offsets);
            copy.name = m_leadingNumber
                            ? nextLeadingNumberName(items[i].name)
                            : addToTrailingNumber(selectedName, static_cast<unsigned long long>(n - s - 1 + k + 1));
            items.push_back(std::move(copy));
        }
        return;
    }
    const int t = m_lastItem;
    if (t < s || t >= n) {
        setMessage(kBadParameterMessage);
        return;
    }
    for (int i = s; i <= t; ++i) {
        // Item i maps to i plus the block length; for example, s = 2 and t = 4 copy into items 5,
        // 6 and 7. Items already copied before a failure stay changed.
        if (!addShiftedSideBPoints(doc, i, i + (t - s + 1), m_offsets)) {
            setMessage(kBadParameterMessage);
            return;
        }
    }
}

} // namespace stenvo
