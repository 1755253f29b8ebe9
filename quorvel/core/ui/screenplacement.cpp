/*
 * Keeps pop-ups on screen. placeOnScreen clamps a wanted top-left point into a screen area, and
 * popUpOnScreen sizes the widget, finds the screen under the point and moves the widget there,
 * clamped.
 */
#include "screenplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quorvel {

QPoint placeOnScreen(QPoint wanted, QSize size, const QRect &screenArea)
{
    // right()+1 is the area's end. For an area 0..1919, a width of 300 and a wanted x of 1800,
    // min(1800,1620) gives 1620. The max with left wins when the pop-up is wider than the area,
    // which pins it to the left edge.
    const int x = std::max(std::min(wanted.x(), screenArea.right() + 1 - size.width()), screenArea.left());
    const int y = std::max(std::min(wanted.y(), screenArea.bottom() + 1 - size.height()), screenArea.top());
    return {x, y};
}

void popUpOnScreen(QWidget *popup, QPoint globalPos)
{
    // The widget is sized first so that frameGeometry holds its final size before it is clamped.
    popup->adjustSize();
    const QScreen *screen = QGuiApplication::screenAt(globalPos);
    // A point on no screen falls back to the primary screen. With no screen at all, the pop-up
    // goes to the point unclamped.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    popup->move(screen ? placeOnScreen(globalPos, popup->frameGeometry().size(), screen->availableGeometry())
                       : globalPos);
}

} // namespace quorvel
