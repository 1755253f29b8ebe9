/*
 * Formats the sheet view's status bar texts: the reference point alone, or the reference point
 * with the cursor's offset from it.
 */
#include "statustext.h"

namespace stenvo {

QString referencePointText(int x, int y)
{
    return QStringLiteral("参考点X坐标=%1 参考点Y坐标=%2 。").arg(x).arg(y);
}

QString offsetText(int referenceX, int referenceY, int cursorX, int cursorY)
{
    // Offsets are cursor minus reference, so they can be negative: reference (100, 50) with the
    // cursor at (130, 40) shows 30 and -10.
    return QStringLiteral("参考点X坐标=%1 参考点Y坐标=%2 ,横向偏移=%3 纵向偏移=%4 。")
        .arg(referenceX)
        .arg(referenceY)
        .arg(cursorX - referenceX)
        .arg(cursorY - referenceY);
}

} // namespace stenvo
