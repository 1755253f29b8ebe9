/*
 * Draws the shown side of the sheet with its template overlays: the scanned page, a translucent
 * marker per point, dashed trackers with handles for selected boxes, the A/B mark on side B and
 * the table frame. paint copies the exposed part of a prepared image and then calls paintOverlays.
 * paintPage first fits the whole picture into the painter's viewport. The box that ends up as the
 * tracker is returned, and a live tracker passed in overrides the stored ones.
 */
#include "sheetrenderer.h"

#include "boxgeometry.h"

#include <QPainter>

namespace stenvo {

namespace {

// The two marker colours, drawn with opacity 128 of 255.
const QColor kFoundMarker(0, 255, 255, 128);
const QColor kEmptyMarker(255, 0, 0, 128);

bool allMarginsPositive(const BoxGeometry &g)
{
    return g.topMargin > 0 && g.bottomMargin > 0 && g.leftMargin > 0 && g.rightMargin > 0;
}

} // namespace

QImage SheetRenderer::sheetImage(const GreyImage &image)
{
    if (image.isNull())
        return {};
    // The QImage wraps the grey pixels without copying and uses the width as the line stride, so
    // rows must be packed. The conversion then produces an owned copy.
    QImage grey(image.pixels.data(), image.width, image.height, image.width, QImage::Format_Grayscale8);
    // RGB32 draws without a conversion on every paint.
    return grey.convertToFormat(QImage::Format_RGB32);
}

void SheetRenderer::paintPage(QPainter &painter, const CStenvoDoc &doc)
{
    const SheetSide &side = doc.sheet(doc.sideShown());
    if (!side.image)
        return;
    const QImage picture = sheetImage(*side.image);
    const QRect page = painter.viewport();
    QSize size = picture.size();
    // Example: a 2000x4000 picture on a 1000x1000 page scales to 500x1000. Setting the window to
    // the picture's rectangle lets later drawing use picture pixels.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(picture.rect());
    paint(painter, doc, picture, picture.rect(), std::nullopt);
}

QRect SheetRenderer::toRect(const PixelBox &box)
{
    // normalized() keeps the rectangle valid when the box edges come in swapped.
    return QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom)).normalized();
}

void SheetRenderer::paintTracker(QPainter &painter, const QRect &rect)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(rect);
    const int h = kHandleSize;
    const int xs[3] = {rect.left(), rect.center().x(), rect.right()};
    const int ys[3] = {rect.top(), rect.center().y(), rect.bottom()};
    // Eight handles are drawn at the corners and edge midpoints, skipping the centre.
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi)
            if (xi != 1 || yi != 1)
                painter.fillRect(QRect(xs[xi] - h / 2, ys[yi] - h / 2, h, h), Qt::black);
    painter.restore();
}

std::optional<PixelBox> SheetRenderer::paint(QPainter &painter, const CStenvoDoc &doc, const QImage &sheet,
                                             const QRect &exposed, const std::optional<PixelBox> &liveTracker)
{
    if (sheet.isNull() || !doc.sheet(doc.sideShown()).image)
        return liveTracker;
    // Only the exposed region is copied, with source and target in the same coordinates.
    painter.drawImage(exposed, sheet, exposed);
    return paintOverlays(painter, doc, exposed, liveTracker);
}

std::optional<PixelBox> SheetRenderer::paintOverlays(QPainter &painter, const CStenvoDoc &doc, const QRect &exposed,
                                                     const std::optional<PixelBox> &liveTracker)
{
    const Side side = doc.sideShown();
    const SheetSide &sheetSide = doc.sheet(side);
    if (!sheetSide.image)
        return liveTracker;
    const TableFrame &frame = sheetSide.frame;
    std::optional<PixelBox> tracker;
    for (const COutPutItem &item : doc.content().outputItems) {
        for (const CRecItem &rec : item.recItems) {
            for (const RecPoint &point : rec.points(side)) {
                const PixelBox box = insertionBoxFromMargins(frame, point.geometry);
                const QRect rect = toRect(box);
                // Each selected point overwrites the tracker, so with several selected the last
                // one is returned; its dashed tracker is drawn before the marker fill.
                if (point.selected == 1) {
                    tracker = box;
                    if (rect.intersects(exposed))
                        paintTracker(painter, rect);
                }
                if (rect.intersects(exposed))
                    painter.fillRect(rect, point.found == 1 ? kFoundMarker : kEmptyMarker);
            }
        }
    }
    const EditorState &state = doc.editorState();
    const BoxGeometry &mark = doc.content().abMark;
    // With the A/B mark mode on, the mark replaces any point tracker.
    if (side == Side::B && allMarginsPositive(mark)) {
        const PixelBox box = insertionBoxFromMargins(frame, mark);
        painter.fillRect(toRect(box), state.abMarkInked ? kFoundMarker : kEmptyMarker);
        if (state.abMarkMode) {
            tracker = box;
            paintTracker(painter, toRect(box));
        }
    }
    // A live box passed in wins over the stored ones, and the chosen tracker gets an extra fill
    // unless its rectangle is empty.
    if (liveTracker)
        tracker = liveTracker;
    if (tracker) {
        const QRect rect = toRect(*tracker);
        if (!rect.isEmpty())
            painter.fillRect(rect, kFoundMarker);
    }
    // The red frame outline is drawn only when all four frame edges are positive.
    if (frame.T > 0 && frame.Bm > 0 && frame.L > 0 && frame.R > 0) {
        painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        const QPoint corners[4] = {{frame.L, frame.T}, {frame.R, frame.T}, {frame.R, frame.Bm}, {frame.L, frame.Bm}};
        painter.drawPolygon(corners, 4);
    }
    return tracker;
}

} // namespace stenvo
