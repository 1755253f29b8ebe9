/*
 * Fits recognition boxes to the ink on a sheet side and turns pixel boxes into margin geometry.
 * fitBoxToInk rebuilds a pixel box from the margins and measures it with measureOnSide. It grows
 * the ink bounds by the expansion ratios, converts the grown box back to margins with
 * computeBoxGeometry, and measures once more, so found reflects the box that is stored.
 */
#include "boxfitting.h"

namespace stenvo {

BoxMeasurement measureOnSide(const SheetSide &side, const PixelBox &box)
{
    if (!side.image)
        return BoxMeasurement{};
    return measureBox(*side.image, box);
}

FittedBox fitBoxToInk(const SheetSide &side, const BoxGeometry &geometry, FitLevel level, double expandHorizontal,
                      double expandVertical)
{
    const TableFrame &f = side.frame;
    PixelBox box = insertionBoxFromMargins(f, geometry);
    // reach is how many pixels are added past the ink's bottom and right edges. It is one larger
    // at table level, which matches the box being rebuilt one pixel further down and right.
    const int reach = level == FitLevel::Table ? 2 : 1;
    if (level == FitLevel::Table) {
        // The table level takes the frame edge plus 2, less the margin share. For example, Bm
        // 1000, height 800 and bottomMargin 0.1 give a bottom of 1000 + 2 - 80 = 922.
        box.bottom = truncToInt(f.Bm + 2 - f.height() * geometry.bottomMargin);
        box.right = truncToInt(f.R + 2 - f.width() * geometry.rightMargin);
    }
    FittedBox fitted;
    fitted.geometry = geometry;
    const BoxMeasurement first = measureOnSide(side, box);
    // Ink only on the outline leaves no blob to fit to: the bounds would be inverted.
    if (first.result && first.largestBlobRatio > 0.0) {
        const PixelBox &ink = first.inkBounds;
        // Bounds are inclusive, so ink from row 10 to row 19 is 10 tall. With expandVertical 0.2
        // at item level, the grown top is trunc(10 - 1 - 2) = 7 and the grown bottom is trunc(19 +
        // 1 + 2) = 22.
        const double h = ink.bottom - ink.top + 1;
        const double w = ink.right - ink.left + 1;
        PixelBox grown;
        grown.top = truncToInt(ink.top - 1 - h * expandVertical);
        grown.bottom = truncToInt(ink.bottom + reach + h * expandVertical);
        grown.left = truncToInt(ink.left - 1 - w * expandHorizontal);
        grown.right = truncToInt(ink.right + reach + w * expandHorizontal);
        const BoxGeometry margins = computeBoxGeometry(f, grown);
        fitted.geometry.topMargin = margins.topMargin;
        fitted.geometry.bottomMargin = margins.bottomMargin;
        fitted.geometry.leftMargin = margins.leftMargin;
        fitted.geometry.rightMargin = margins.rightMargin;
        box = grown;
    }
    fitted.geometry.top = box.top;
    fitted.geometry.bottom = box.bottom;
    fitted.geometry.left = box.left;
    fitted.geometry.right = box.right;
    // The box is measured again so found and the ratios describe the stored box, not the box
    // before it was grown.
    fitted.measurement = measureOnSide(side, box);
    fitted.found = fitted.measurement.result && fitted.measurement.outlineClean;
    return fitted;
}

BoxGeometry clickedBoxGeometry(const TableFrame &f, int x, int y, int width, int height)
{
    return computeBoxGeometry(f, PixelBox{y, y + height, x, x + width});
}

} // namespace stenvo
