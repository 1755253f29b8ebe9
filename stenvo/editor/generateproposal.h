#pragma once

#include "cstenvodoc.h"
#include "defaultoffsets.h"
#include "treeselection.h"

#include <string>

namespace stenvo {

// The three "产生下一…" commands: the next point, recognition item or output item.
enum class GenerateKind { Point, RecItem, OutputItem };

// What the generate dialog shows before the user changes it.
struct GenerateProposal
{
    bool available = false; // the selected node is of the kind's level
    std::u16string name;    // the next point's value, "识别项", or the next output item's name
    bool nameEditable = true;
    Side side = Side::A;
    ProposedOffsets offsets;
};

// The proposal for generating after the selected node: for a point its value with the
// next first character, for an output item on side A the name with its trailing number
// increased and on side B the next item's name (shown only).
GenerateProposal proposeGenerate(const CStenvoDoc &doc, const TreeSelection &selection, GenerateKind kind);

} // namespace stenvo
