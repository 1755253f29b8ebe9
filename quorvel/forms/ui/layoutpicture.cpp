/*
 * Draws a small 220×100 sample grid of five rows for a layout choice. The header row and the first
 * column hold labels, and every other cell holds the same sample grade text in dark red.
 */
#include "layoutpicture.h"

#include <QPainter>

namespace quorvel {

QPixmap layoutPicture(LayoutChoice layout)
{
    constexpr int kWidth = 220;
    constexpr int kHeight = 100;
    QPixmap pixmap(kWidth, kHeight);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(Qt::darkGray);
    const int rows = 5;
    // (100 - 1) / 5 gives 19-pixel rows, so the grid spans 95 pixels and its outlines stay inside
    // the pixmap.
    const int rowHeight = (kHeight - 1) / rows;
    QStringList header;
    QStringList firstColumn;
    if (layout == LayoutChoice::Layout1) {
        header = {QStringLiteral("姓名"), QStringLiteral("指标1"), QStringLiteral("指标2"), QStringLiteral("…"),
                  QStringLiteral("综合评价")};
        firstColumn = {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("…")};
    } else {
        header = {QStringLiteral("测评对象"), QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"),
                  QStringLiteral("…")};
        firstColumn = {QStringLiteral("指标1"), QStringLiteral("指标2"), QStringLiteral("指标3"), QStringLiteral("…")};
    }
    const int columns = int(header.size());
    // Both layouts have five header texts, so the columns are (220 - 1) / 5 = 43 pixels wide.
    const int columnWidth = (kWidth - 1) / columns;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QRect cell(c * columnWidth, r * rowHeight, columnWidth, rowHeight);
            painter.setPen(Qt::darkGray);
            painter.drawRect(cell);
            QString text;
            if (r == 0)
                text = header[c];
            else if (c == 0)
                text = firstColumn.value(r - 1);
            else
                text = QStringLiteral("ABCD");
            painter.setPen(r > 0 && c > 0 ? QColor(0x80, 0, 0) : QColor(Qt::black));
            painter.drawText(cell, Qt::AlignCenter, text);
        }
    }
    return pixmap;
}

} // namespace quorvel
