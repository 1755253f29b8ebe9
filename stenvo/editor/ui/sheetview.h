#pragma once

#include "selectioneffects.h"
#include "trackergeometry.h"

#include "imaging/pixelbox.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>

#include <optional>

namespace stenvo {

class TemplateEditor;

// The sheet view: the side image at its natural size (or fitted to the view), every box,
// the A/B mark, the tracker and the table frame. Boxes drawn or moved with the mouse and
// double-clicks are reported in image pixels; the window applies them.
class SheetView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit SheetView(TemplateEditor &editor, QWidget *parent = nullptr);

    // The document's images changed (open, new table, side switch): drop the cached picture.
    void reloadSheet();
    // Brings image pixel `target` to the centre of the view.
    void centreOn(const ScrollTarget &target);
    // 1:1 or the whole sheet in the view.
    void setFitToView(bool fit);
    bool fitsToView() const { return m_fit; }
    double scale() const { return m_scale; }
    QPoint toImage(const QPoint &viewportPos) const;

signals:
    void boxDrawn(const stenvo::PixelBox &box);
    void sheetDoubleClicked(int x, int y);
    void statusMessage(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void updateScrollBars();
    // The picture of the side shown; a new one (undo, side switch) also resets the scroll range.
    const QImage &sheetPicture();
    // The picture at the whole-sheet scale, averaged so that thin lines stay visible.
    const QImage &fittedPicture();

    TemplateEditor &m_editor;
    QImage m_picture;
    QImage m_fittedPicture;
    const void *m_pictureSource = nullptr;
    bool m_fit = false;
    double m_scale = 1.0;
    std::optional<PixelBox> m_tracker; // as last drawn
    std::optional<PixelBox> m_liveTracker;
    std::optional<TrackerDrag> m_drag;
    QPoint m_pressPixel;
    QPoint m_reference;
    // A click without dragging waits for the double-click interval, so that the first
    // click of a double-click does not move the selected box.
    QTimer m_clickTimer;
    PixelBox m_clickBox;
};

} // namespace stenvo
