/*
 * Fills the generate dialog's initial values from the selection. The proposal is available only
 * when the selected node matches the kind's level. It takes the shown side and the offsets from
 * proposedOffsets, and picks a name by kind: the next value for a point, the fixed "识别项" label for
 * a recognition item, and for an output item a name that depends on the side.
 */
#include "generateproposal.h"

#include "itemnaming.h"

namespace stenvo {

GenerateProposal proposeGenerate(const CStenvoDoc &doc, const TreeSelection &s, GenerateKind kind)
{
    GenerateProposal proposal;
    // Each kind needs its own selection level. Any other selection returns the proposal with
    // available false and all other fields at their defaults.
    const NodeLevel level = kind == GenerateKind::Point     ? NodeLevel::Point
                            : kind == GenerateKind::RecItem ? NodeLevel::RecItem
                                                            : NodeLevel::OutputItem;
    if (s.level != level)
        return proposal;
    proposal.available = true;
    proposal.side = doc.sideShown();
    proposal.offsets = proposedOffsets(doc, s, proposal.side);
    const auto &items = doc.content().outputItems;
    switch (kind) {
    case GenerateKind::Point:
        proposal.name = nextPointValue(items[s.outputItem].recItems[s.recItem].points(proposal.side)[s.point].value);
        break;
    case GenerateKind::RecItem:
        proposal.name = u"识别项";
        proposal.nameEditable = false;
        break;
    case GenerateKind::OutputItem:
        proposal.nameEditable = proposal.side == Side::A;
        if (proposal.side == Side::A)
            proposal.name = nextOutputItemName(items[s.outputItem].name);
        else if (s.outputItem + 1 < static_cast<int>(items.size()))
            proposal.name = items[s.outputItem + 1].name;
        break;
    }
    return proposal;
}

} // namespace stenvo
