#pragma once

#include <QString>

namespace stenvo {

// Status bar texts of the sheet view.
QString referencePointText(int x, int y);
QString offsetText(int referenceX, int referenceY, int cursorX, int cursorY);

// Idle text of the status bar.
inline QString readyText()
{
    return QStringLiteral("就绪");
}

} // namespace stenvo
