#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace quorvel {

/// Where a pop-up of a size opens when it is wanted at a point: there when it fits, else moved
/// left and up just enough to stay on the screen area (never beyond its top-left corner).
QPoint placeOnScreen(QPoint wanted, QSize size, const QRect &screenArea);

/// Moves a top-level pop-up to a point, kept on the screen that holds the point.
void popUpOnScreen(QWidget *popup, QPoint globalPos);

} // namespace quorvel
