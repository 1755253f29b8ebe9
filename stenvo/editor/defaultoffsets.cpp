/*
 * Computes the offsets the generate and copy dialogs suggest, and the default end of a side-B
 * batch copy. proposedOffsets works by selection level. For the first node of its kind it gives
 * the box size of that node's first point; otherwise it gives the pixel distance between the first
 * points of the selected node and the node before it. Both are taken on the given side's frame,
 * and a missing point yields zero offsets. defaultCopyEnd scans for the first output item that has
 * a recognition item without side-B points.
 */
#include "defaultoffsets.h"

#include "boxgeometry.h"
#include "selectioneffects.h"

#include <algorithm>

namespace stenvo {

namespace {

// Returns null when the recognition item has no points on that side, so callers fall back to zero
// offsets.
const RecPoint *firstPoint(const CRecItem &rec, Side side)
{
    const auto &points = rec.points(side);
    return points.empty() ? nullptr : &points.front();
}

const RecPoint *firstPoint(const COutPutItem &item, Side side)
{
    return item.recItems.empty() ? nullptr : firstPoint(item.recItems.front(), side);
}

ProposedOffsets boxSize(const TableFrame &f, const RecPoint *point)
{
    if (!point)
        return {};
    const double H = f.height(), W = f.width();
    const BoxGeometry &g = point->geometry;
    ProposedOffsets o;
    // The height is the bottom edge less its margin share, minus the top edge plus its share. For
    // example, T 100, Bm 900, topMargin 0.1 and bottomMargin 0.8 give 260 - 180 = 80.
    o.vertical = truncToInt((f.Bm - H * g.bottomMargin) - (f.T + H * g.topMargin));
    o.horizontal = truncToInt((f.R - W * g.rightMargin) - (f.L + W * g.leftMargin));
    return o;
}

ProposedOffsets distance(const TableFrame &f, const RecPoint *current, const RecPoint *previous)
{
    if (!current || !previous)
        return {};
    ProposedOffsets o;
    // Only the top and left margins are compared, so this is the distance between the boxes'
    // top-left corners. It is negative when the current box lies above or to the left of the
    // previous one.
    o.vertical = truncToInt(f.height() * (current->geometry.topMargin - previous->geometry.topMargin));
    o.horizontal = truncToInt(f.width() * (current->geometry.leftMargin - previous->geometry.leftMargin));
    return o;
}

} // namespace

ProposedOffsets proposedOffsets(const CStenvoDoc &doc, const TreeSelection &s, Side side)
{
    if (!selectionExists(doc, s))
        return {};
    const TableFrame &f = doc.sheet(side).frame;
    const auto &items = doc.content().outputItems;
    switch (s.level) {
    case NodeLevel::Point: {
        const auto &points = items[s.outputItem].recItems[s.recItem].points(side);
        if (s.point >= static_cast<int>(points.size()))
            return {};
        if (s.point == 0)
            return boxSize(f, &points[0]);
        return distance(f, &points[s.point], &points[s.point - 1]);
    }
    case NodeLevel::RecItem: {
        const auto &recs = items[s.outputItem].recItems;
        if (s.recItem == 0)
            return boxSize(f, firstPoint(recs[0], side));
        return distance(f, firstPoint(recs[s.recItem], side), firstPoint(recs[s.recItem - 1], side));
    }
    case NodeLevel::OutputItem:
        if (s.outputItem == 0)
            return boxSize(f, firstPoint(items[0], side));
        return distance(f, firstPoint(items[s.outputItem], side), firstPoint(items[s.outputItem - 1], side));
    default:
        return {};
    }
}

int defaultCopyEnd(const CStenvoDoc &doc, int first)
{
    const auto &items = doc.content().outputItems;
    const int count = static_cast<int>(items.size());
    // A negative first starts the scan at item 0. If first is 3 and item 5 lacks side-B points,
    // the result is 4; if item 3 itself lacks them, the result stays 3. With no items the result
    // is -1.
    for (int i = std::max(first, 0); i < count; ++i) {
        const bool lacksSideB = std::any_of(items[i].recItems.begin(), items[i].recItems.end(),
                                            [](const CRecItem &rec) { return rec.sideB.empty(); });
        if (lacksSideB)
            return std::max(first, i - 1);
    }
    return count - 1;
}

} // namespace stenvo
