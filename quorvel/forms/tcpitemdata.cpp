/*
 * Helpers over the designer's indicator tree. One reports whether any second-level entries exist.
 * The other seeds a new indicator's options from the last entry in tree order that carries a
 * record.
 */
#include "tcpitemdata.h"

namespace quorvel {

// Only first-level entries are examined, and the function returns 1 at the first entry that has
// children.
int treeDepth(const IndicatorTree &tree)
{
    for (const IndicatorEntry &entry : tree) {
        if (!entry.children.empty())
            return 1;
    }
    return 0;
}

namespace {

// The walk goes backwards and checks children before the entry itself. So a group's last child
// with a record is found before the group's own record.
const TCpItemData *lastRecord(const IndicatorTree &tree)
{
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        if (const TCpItemData *child = lastRecord(it->children))
            return child;
        if (it->data)
            return &*it->data;
    }
    return nullptr;
}

} // namespace

TCpItemData defaultItemFor(const IndicatorTree &tree)
{
    TCpItemData item;
    // When no entry carries a record, the struct defaults stay.
    if (const TCpItemData *last = lastRecord(tree)) {
        item.optionCount = last->optionCount;
        item.scores = last->scores;
        item.descriptions = last->descriptions;
    }
    return item;
}

} // namespace quorvel
