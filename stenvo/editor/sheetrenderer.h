#pragma once

#include "cstenvodoc.h"

#include "imaging/pixelbox.h"

#include <QImage>
#include <QRect>

#include <optional>

class QPainter;

namespace stenvo {

// Draws the side shown as the sheet view shows it, in image pixels: the picture, a
// translucent cyan (ink found) or red marker over every box, the A/B mark on side B,
// tracker frames on the selected boxes and the red table frame. Used by the view, by
// printing and by the benchmark.
class SheetRenderer
{
public:
    // The picture of a side for drawing; converted once, then reused for every paint.
    static QImage sheetImage(const GreyImage &image);

    // Paints the part of the sheet inside `exposed` (image pixels). `liveTracker` is the
    // box being drawn or moved, if any. Returns the tracker box after drawing: the live
    // one, else the last selected point's box (or the A/B mark in its mode).
    static std::optional<PixelBox> paint(QPainter &painter, const CStenvoDoc &doc, const QImage &sheet,
                                         const QRect &exposed, const std::optional<PixelBox> &liveTracker);
    // The same without the picture, for a view that draws the picture itself (scaled).
    static std::optional<PixelBox> paintOverlays(QPainter &painter, const CStenvoDoc &doc, const QRect &exposed,
                                                 const std::optional<PixelBox> &liveTracker);

    // Prints the side shown as the view draws it, scaled to the painter's viewport with its
    // shape kept. Nothing when the side has no picture.
    static void paintPage(QPainter &painter, const CStenvoDoc &doc);

    // The rectangle a pixel box covers, edges inclusive.
    static QRect toRect(const PixelBox &box);
    // Draws a tracker: a dashed outline with eight handles.
    static void paintTracker(QPainter &painter, const QRect &rect);
    // Size in pixels of a tracker handle.
    static constexpr int kHandleSize = 7;
};

} // namespace stenvo
