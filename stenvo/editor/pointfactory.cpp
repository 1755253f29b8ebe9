/*
 * Creates recognition points: a new one from a clicked box, or a moved copy of an existing one.
 * Both keep the box as margins relative to the side's table frame. Ratios are copied only when a
 * measurement produced a result.
 */
#include "pointfactory.h"

#include "boxfitting.h"

namespace stenvo {

RecPoint makeClickedPoint(const SheetSide &side, int x, int y, int width, int height, const std::u16string &value)
{
    RecPoint point;
    point.value = value;
    point.selected = 1;
    point.reserved = 0.0;
    point.geometry = clickedBoxGeometry(side.frame, x, y, width, height);
    // The pixel box is recomputed from the margins and written back, so the stored edges are
    // exactly what the margins reproduce.
    const PixelBox box = insertionBoxFromMargins(side.frame, point.geometry);
    point.geometry.top = box.top;
    point.geometry.bottom = box.bottom;
    point.geometry.left = box.left;
    point.geometry.right = box.right;
    const BoxMeasurement m = measureOnSide(side, box);
    // Found needs both a result and a clean outline; the ratios are still kept when only the
    // outline fails.
    point.found = m.result && m.outlineClean ? 1 : 0;
    if (m.result) {
        point.inkRatio = m.inkRatio;
        point.largestBlobRatio = m.largestBlobRatio;
        point.widestBlobRatio = m.widestBlobRatio;
    }
    return point;
}

RecPoint shiftPoint(const RecPoint &source, const SheetSide &side, const PointOffsets &offsets, double expandHorizontal,
                    double expandVertical)
{
    const double H = side.frame.height();
    const double W = side.frame.width();
    const double dy = offsets.useVertical ? offsets.vertical : 0;
    const double dx = offsets.useHorizontal ? offsets.horizontal : 0;

    BoxGeometry moved; // offsets and size ratios 0
    // Offsets become fractions of the frame: dy = 20 on a 2000-pixel-high frame adds 0.01 to the
    // top margin and takes 0.01 from the bottom, keeping the height.
    moved.topMargin = source.geometry.topMargin + dy / H;
    moved.bottomMargin = source.geometry.bottomMargin - dy / H;
    moved.leftMargin = source.geometry.leftMargin + dx / W;
    moved.rightMargin = source.geometry.rightMargin - dx / W;

    const FittedBox fitted = fitBoxToInk(side, moved, FitLevel::Item, expandHorizontal, expandVertical);
    RecPoint point;
    point.value = source.value;
    point.selected = source.selected;
    point.reserved = source.reserved;
    point.geometry = fitted.geometry;
    point.found = fitted.found ? 1 : 0;
    if (fitted.measurement.result) {
        point.inkRatio = fitted.measurement.inkRatio;
        point.largestBlobRatio = fitted.measurement.largestBlobRatio;
        point.widestBlobRatio = fitted.measurement.widestBlobRatio;
    }
    return point;
}

} // namespace stenvo
