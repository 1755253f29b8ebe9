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
    connect(&m_clickTimer, &QTimer::timeout, this, [this] { emit boxDrawn(m_clickBox); });
}

const QImage &SheetView::sheetPicture()
{
    const SheetSide &side = m_editor.document().sheet(m_editor.sideShown());
    const void *source = side.image ? side.image->pixels.data() : nullptr;
    if (source != m_pictureSource) {
        m_pictureSource = source;
        m_picture = side.image ? SheetRenderer::sheetImage(*side.image) : QImage();
    }
    return m_picture;
}

void SheetView::reloadSheet()
{
    m_pictureSource = nullptr;
    m_picture = QImage();
    m_tracker.reset();
    m_liveTracker.reset();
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
    if (m_fit && !size.isEmpty()) {
        const QSize area = viewport()->size();
        m_scale = std::min(double(area.width()) / size.width(), double(area.height()) / size.height());
    }
    const QSize shown = size * m_scale;
    horizontalScrollBar()->setRange(0, std::max(0, shown.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, shown.height() - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void SheetView::centreOn(const ScrollTarget &target)
{
    horizontalScrollBar()->setValue(int(target.x * m_scale) - viewport()->width() / 2);
    verticalScrollBar()->setValue(int(target.y * m_scale) - viewport()->height() / 2);
    viewport()->update();
}

QPoint SheetView::toImage(const QPoint &pos) const
{
    return QPoint(int((pos.x() + horizontalScrollBar()->value()) / m_scale),
                  int((pos.y() + verticalScrollBar()->value()) / m_scale));
}

void SheetView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QImage &picture = sheetPicture();
    if (picture.isNull()) {
        m_tracker.reset();
        return;
    }
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.scale(m_scale, m_scale);
    const QRect exposed = painter.transform().inverted().mapRect(event->rect()).adjusted(-2, -2, 2, 2) & picture.rect();
    m_tracker = SheetRenderer::paint(painter, m_editor.document(), picture, exposed, m_liveTracker);
}

void SheetView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void SheetView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pixel = toImage(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        m_reference = pixel;
        emit statusMessage(referencePointText(pixel.x(), pixel.y()));
        return;
    }
    if (event->button() != Qt::LeftButton || sheetPicture().isNull())
        return;
    m_pressPixel = pixel;
    m_dragging = true;
    m_dragHit =
        m_tracker ? hitTestTracker(*m_tracker, pixel.x(), pixel.y(), SheetRenderer::kHandleSize) : TrackerHit::Outside;
    m_liveTracker =
        m_dragHit == TrackerHit::Outside ? PixelBox{pixel.y(), pixel.y(), pixel.x(), pixel.x()} : *m_tracker;
}

void SheetView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pixel = toImage(event->position().toPoint());
    emit statusMessage(offsetText(m_reference.x(), m_reference.y(), pixel.x(), pixel.y()));
    if (!m_dragging) {
        const TrackerHit hit = m_tracker ? hitTestTracker(*m_tracker, pixel.x(), pixel.y(), SheetRenderer::kHandleSize)
                                         : TrackerHit::Outside;
        viewport()->setCursor(cursorFor(hit));
        return;
    }
    if (m_dragHit == TrackerHit::Outside)
        m_liveTracker = PixelBox{std::min(m_pressPixel.y(), pixel.y()), std::max(m_pressPixel.y(), pixel.y()),
                                 std::min(m_pressPixel.x(), pixel.x()), std::max(m_pressPixel.x(), pixel.x())};
    else
        m_liveTracker = dragTracker(*m_tracker, m_dragHit, pixel.x() - m_pressPixel.x(), pixel.y() - m_pressPixel.y());
    viewport()->update();
}

void SheetView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    const QPoint pixel = toImage(event->position().toPoint());
    PixelBox box;
    if (m_dragHit == TrackerHit::Outside) {
        const EditorSettings &s = m_editor.settings();
        box = rubberBandBox(m_pressPixel.x(), m_pressPixel.y(), pixel.x(), pixel.y(), s.drawWidth, s.drawHeight);
    } else {
        box = dragTracker(*m_tracker, m_dragHit, pixel.x() - m_pressPixel.x(), pixel.y() - m_pressPixel.y());
    }
    m_liveTracker.reset();
    viewport()->update();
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
    m_dragging = false;
    m_clickTimer.stop();
    m_liveTracker.reset();
    const QPoint pixel = toImage(event->position().toPoint());
    emit sheetDoubleClicked(pixel.x(), pixel.y());
}

void SheetView::wheelEvent(QWheelEvent *event)
{
    // Ctrl with the wheel switches between the whole sheet (down) and 1:1 (up).
    if (event->modifiers() & Qt::ControlModifier) {
        setFitToView(event->angleDelta().y() < 0);
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace stenvo
