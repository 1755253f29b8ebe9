/*
 * Shows the image of the side shown in a scroll area. It caches a QImage built from the document's
 * image, plus a scaled copy for fit mode. paintEvent draws the picture and the overlays through
 * SheetRenderer and keeps the tracker box it returns. The mouse handlers map viewport positions to
 * image pixels with toImage, run a TrackerDrag from press to release, and emit boxDrawn,
 * sheetDoubleClicked or statusMessage. A click without movement is held back by a single-shot
 * timer, which a double-click cancels.
 */
#include "sheetview.h"

#include "sheetrenderer.h"
#include "statustext.h"
#include "templateeditor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace stenvo {

namespace {

// Corners get diagonal arrows, edges get vertical or horizontal arrows, the inside gets the move
// cursor, and outside falls back to the cross.
Qt::CursorShape cursorFor(TrackerHit hit)
{
    switch (hit) {
    case TrackerHit::TopLeft:
    case TrackerHit::BottomRight:
        return Qt::SizeFDiagCursor;
    case TrackerHit::TopRight:
    case TrackerHit::BottomLeft:
        return Qt::SizeBDiagCursor;
    case TrackerHit::Top:
    case TrackerHit::Bottom:
        return Qt::SizeVerCursor;
    case TrackerHit::Left:
    case TrackerHit::Right:
        return Qt::SizeHorCursor;
    case TrackerHit::Inside:
        return Qt::SizeAllCursor;
    case TrackerHit::Outside:
        break;
    }
    return Qt::CrossCursor;
}

} // namespace

SheetView::SheetView(TemplateEditor &editor, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_editor(editor)
{
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::CrossCursor);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    m_clickTimer.setSingleShot(true);
    // The timer fires only when no double-click stopped it, and it reports the box stored at
    // release.
    connect(&m_clickTimer, &QTimer::timeout, this, [this] { emit boxDrawn(m_clickBox); });
    // Undo and redo may bring back another picture (a deleted table, the other side).
    connect(&m_editor, &TemplateEditor::templateChanged, this, [this] {
        // sheetPicture itself decides, by its pixel-buffer check, whether anything has to be
        // rebuilt.
        sheetPicture();
        viewport()->update();
    });
}

const QImage &SheetView::sheetPicture()
{
    const SheetSide &side = m_editor.document().sheet(m_editor.sideShown());
    const void *source = side.image ? side.image->pixels.data() : nullptr;
    // The cache key is the address of the side image's pixel buffer, or null when the side has no
    // image. The picture is rebuilt and the fitted copy dropped only when that address differs.
    if (source != m_pictureSource) {
        m_pictureSource = source;
        m_picture = side.image ? SheetRenderer::sheetImage(*side.image) : QImage();
        m_fittedPicture = QImage();
        // updateScrollBars calls sheetPicture again, but m_pictureSource already matches by then,
        // so no rebuild happens a second time.
        updateScrollBars();
    }
    return m_picture;
}

const QImage &SheetView::fittedPicture()
{
    const QSize size = sheetPicture().size() * m_scale;
    // The fitted copy is redone only when the scaled size changes. At a scale of 1.0 it is built
    // at full size, but paintEvent does not use it then.
    if (m_fittedPicture.size() != size)
        m_fittedPicture = m_picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return m_fittedPicture;
}

void SheetView::reloadSheet()
{
    // Clearing the source forces a rebuild even when the buffer address is unchanged. The trackers
    // and the drag are dropped because they belong to the old picture.
    m_pictureSource = nullptr;
    m_picture = QImage();
    m_tracker.reset();
    m_liveTracker.reset();
    m_drag.reset();
    sheetPicture();
    updateScrollBars();
    viewport()->update();
}

void SheetView::setFitToView(bool fit)
{
    m_fit = fit;
    updateScrollBars();
    viewport()->update();
}

void SheetView::updateScrollBars()
{
    const QSize size = sheetPicture().size();
    m_scale = 1.0;
    // The smaller ratio makes the whole picture fit. For example, a 2000x3000 image in an 800x600
    // viewport gives min(0.4, 0.2) = 0.2, shown at 400x600 with a range of 0. An empty image keeps
    // 1.0.
    if (m_fit && !size.isEmpty()) {
        const QSize area = viewport()->size();
        m_scale = std::min(double(area.width()) / size.width(), double(area.height()) / size.height());
    }
    const QSize shown = size * m_scale;
    // Each range is how far the shown size overhangs the viewport, or 0 when it fits.
    horizontalScrollBar()->setRange(0, std::max(0, shown.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, shown.height() - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void SheetView::centreOn(const ScrollTarget &target)
{
    // The target is scaled to view pixels and half the viewport is subtracted; for example, x=1000
    // at scale 1 in an 800-wide view gives 600. QScrollBar clamps the value into its range.
    horizontalScrollBar()->setValue(int(target.x * m_scale) - viewport()->width() / 2);
    verticalScrollBar()->setValue(int(target.y * m_scale) - viewport()->height() / 2);
    viewport()->update();
}

QPoint SheetView::toImage(const QPoint &pos) const
{
    // This reverses the paint transform by adding the scroll offset and dividing by the scale;
    // int() truncates toward zero.
    return QPoint(int((pos.x() + horizontalScrollBar()->value()) / m_scale),
                  int((pos.y() + verticalScrollBar()->value()) / m_scale));
}

void SheetView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QImage &picture = sheetPicture();
    if (picture.isNull()) {
        // With no picture, the tracker is dropped so that hit testing finds nothing.
        m_tracker.reset();
        return;
    }
    // Translating before scaling means the fitted picture is drawn in view pixels, and everything
    // after the scale is drawn in image pixels.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const bool scaled = m_scale != 1.0;
    if (scaled)
        painter.drawImage(QPoint(0, 0), fittedPicture());
    painter.scale(m_scale, m_scale);
    // The repaint rect is mapped back to image pixels, widened by 2 on each side and clipped to
    // the picture, so the renderer only covers what was exposed.
    const QRect exposed = painter.transform().inverted().mapRect(event->rect()).adjusted(-2, -2, 2, 2) & picture.rect();
    // When scaled, the picture is already drawn and only the overlays remain. At 1:1 the renderer
    // draws the picture too. Either way, the returned box becomes the tracker used for hit
    // testing.
    if (scaled)
        m_tracker = SheetRenderer::paintOverlays(painter, m_editor.document(), exposed, m_liveTracker);
    else
        m_tracker = SheetRenderer::paint(painter, m_editor.document(), picture, exposed, m_liveTracker);
}

void SheetView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The fit scale and the scroll ranges depend on the viewport size.
    updateScrollBars();
}

void SheetView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pixel = toImage(event->position().toPoint());
    // A right-click only sets the reference point used by the offset status text; it starts no
    // drag.
    if (event->button() == Qt::RightButton) {
        m_reference = pixel;
        emit statusMessage(referencePointText(pixel.x(), pixel.y()));
        return;
    }
    if (event->button() != Qt::LeftButton || sheetPicture().isNull())
        return;
    m_pressPixel = pixel;
    // The drag starts from the last drawn tracker and the press point, and boxAt at that same
    // point gives the first live box.
    m_drag.emplace(m_tracker, pixel.x(), pixel.y(), SheetRenderer::kHandleSize);
    m_liveTracker = m_drag->boxAt(pixel.x(), pixel.y());
}

void SheetView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pixel = toImage(event->position().toPoint());
    // The offset from the reference point is reported on every move, dragging or not. The
    // reference stays at (0, 0) until the first right-click.
    emit statusMessage(offsetText(m_reference.x(), m_reference.y(), pixel.x(), pixel.y()));
    if (!m_drag) {
        // Without a drag, the cursor only shows which part of the tracker is under the pointer.
        const TrackerHit hit = m_tracker ? hitTestTracker(*m_tracker, pixel.x(), pixel.y(), SheetRenderer::kHandleSize)
                                         : TrackerHit::Outside;
        viewport()->setCursor(cursorFor(hit));
        return;
    }
    m_liveTracker = m_drag->boxAt(pixel.x(), pixel.y());
    viewport()->update();
}

void SheetView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_drag)
        return;
    const QPoint pixel = toImage(event->position().toPoint());
    const EditorSettings &s = m_editor.settings();
    const PixelBox box = m_drag->releasedAt(pixel.x(), pixel.y(), s.drawWidth, s.drawHeight);
    m_drag.reset();
    m_liveTracker.reset();
    viewport()->update();
    // A release at the press pixel counts as a click: its box is held for the double-click
    // interval instead of being emitted at once.
    if (pixel == m_pressPixel) {
        m_clickBox = box;
        m_clickTimer.start(QApplication::doubleClickInterval());
        return;
    }
    emit boxDrawn(box);
}

void SheetView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends press, release, double-click, release. Stopping the timer cancels the first click's
    // box, and resetting the drag makes the last release return early.
    m_drag.reset();
    m_clickTimer.stop();
    m_liveTracker.reset();
    const QPoint pixel = toImage(event->position().toPoint());
    emit sheetDoubleClicked(pixel.x(), pixel.y());
}

void SheetView::wheelEvent(QWheelEvent *event)
{
    // Ctrl with the wheel switches between the whole sheet (down) and 1:1 (up).
    if (event->modifiers() & Qt::ControlModifier) {
        // A negative y delta (wheel down) selects fit and any other delta selects 1:1. Only the
        // Ctrl case skips the normal scrolling.
        setFitToView(event->angleDelta().y() < 0);
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace stenvo
