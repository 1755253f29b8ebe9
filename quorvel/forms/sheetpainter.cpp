/*
 * Draws a sheet model onto a QPainter: the page background, the header with its title, unit line
 * and category tick boxes, every grid cell, the name cells and, last of all, the lettered grade
 * buttons. sheetColours fills SheetColours from palette roles. paintSheet reads geometry and texts
 * from SheetModel and does not change it. Painter state is saved on entry and restored on exit, so
 * the caller's pen and font survive. Cells are painted before buttons, so button fills lie on top
 * of cell fills.
 */
#include "sheetpainter.h"

#include "sheetmodel.h"

#include <QPainter>
#include <QPalette>

namespace quorvel {

namespace {

// Pixel sizes rather than point sizes keep the text in step with the pixel geometry that the
// layouts compute.
QFont sheetFont(int pixelSize, bool bold = false)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void paintCell(QPainter &painter, const QRect &rect, const QString &text, int flags, const SheetColours &colours)
{
    painter.fillRect(rect, colours.window);
    painter.setPen(colours.frame);
    // A one-pixel pen on a QRect outline reaches one pixel past the right and bottom edges.
    // Shrinking the rect by one keeps the frame inside the cell.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    // Cells with empty text still get their fill and frame.
    if (!text.isEmpty()) {
        painter.setPen(colours.text);
        // The 3-pixel horizontal and 1-pixel vertical inset keeps text off the frame.
        painter.drawText(rect.adjusted(3, 1, -3, -1), flags, text);
    }
}

void paintHeader(QPainter &painter, const SheetModel &sheet, const SheetColours &colours)
{
    painter.setPen(colours.text);
    painter.setFont(sheetFont(22, true));
    painter.drawText(sheet.titleRect(), Qt::AlignCenter, sheet.title());

    painter.setFont(sheetFont(13));
    painter.drawText(sheet.unitLabelRect(), Qt::AlignLeft | Qt::AlignVCenter, sheet.unitLabel());
    const QRect unit = sheet.unitTextRect();
    // The unit text starts 4 pixels into its rect and is underlined along the rect's bottom edge
    // in the frame colour.
    painter.drawText(unit.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, sheet.unitText());
    painter.setPen(colours.frame);
    painter.drawLine(unit.bottomLeft(), unit.bottomRight());

    painter.setPen(colours.text);
    painter.drawText(sheet.categoryLabelRect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("填表人类别："));
    // The loop assumes categoryBoxes() and categoryNames() each hold at least four entries. Box i
    // stands for category i + 1.
    for (int i = 0; i < 4; ++i) {
        const CategoryBox &box = sheet.categoryBoxes()[i];
        const bool enabled = sheet.categoryEnabled(i + 1);
        // A disabled category draws its frame, tick and label in the disabled colour.
        const QColor ink = enabled ? colours.text : colours.disabled;
        painter.fillRect(box.tick, colours.window);
        painter.setPen(ink);
        painter.drawRect(box.tick.adjusted(0, 0, -1, -1));
        if (sheet.category() == i + 1) {
            QPen tick(ink, 2);
            painter.setPen(tick);
            // The tick is two 2-pixel strokes inside a 3-pixel inset. For a 16×16 box at (0,0), r
            // spans 3…12 and its centre is (7,7), so the strokes run (3,7)→(7,12)→(12,3).
            const QRect r = box.tick.adjusted(3, 3, -3, -3);
            painter.drawLine(QPoint(r.left(), r.center().y()), QPoint(r.center().x(), r.bottom()));
            painter.drawLine(QPoint(r.center().x(), r.bottom()), QPoint(r.right(), r.top()));
            // The thin pen is restored for the label text.
            painter.setPen(ink);
        }
        painter.drawText(box.label, Qt::AlignLeft | Qt::AlignVCenter, sheet.categoryNames()[i]);
    }
}

} // namespace

// The mark and highlight colours are left at their struct defaults; only the five palette-based
// colours are set here.
SheetColours sheetColours(const QPalette &palette)
{
    SheetColours colours;
    colours.face = palette.color(QPalette::Window);
    colours.window = palette.color(QPalette::Base);
    colours.text = palette.color(QPalette::Text);
    colours.frame = palette.color(QPalette::Dark);
    colours.disabled = palette.color(QPalette::Disabled, QPalette::Text);
    return colours;
}

void paintSheet(QPainter &painter, const SheetModel &sheet, const SheetColours &colours)
{
    painter.save();
    // The face colour covers the whole sheet area before anything else is drawn.
    painter.fillRect(QRect(QPoint(0, 0), sheet.size()), colours.face);
    paintHeader(painter, sheet, colours);

    painter.setFont(sheetFont(13));
    for (const SheetCell &cell : sheet.cells())
        paintCell(painter, cell.rect, cell.text, cell.flags, colours);
    const auto &nameRects = sheet.nameRects();
    for (size_t k = 0; k < nameRects.size(); ++k) {
        // There may be more name rects than names. Rects without a name are drawn empty, and names
        // beyond the last rect are not drawn.
        const QString name = k < size_t(sheet.names().size()) ? sheet.names().at(qsizetype(k)) : QString();
        paintCell(painter, nameRects[k], name, kCentredWrapped, colours);
    }

    painter.setFont(sheetFont(12));
    for (const SheetButton &button : sheet.buttons()) {
        // A button counts as chosen when its position's stored option equals the button's option.
        // Chosen takes precedence over highlighted.
        const bool chosen = sheet.chosen(button.position) == button.option;
        QColor background = colours.window;
        if (chosen)
            background = colours.mark;
        else if (sheet.highlighted(button.position))
            background = colours.highlight;
        painter.fillRect(button.rect, background);
        // Chosen buttons are inverted: window-coloured text on the mark colour.
        painter.setPen(chosen ? colours.window : colours.mark);
        painter.drawText(button.rect, Qt::AlignCenter,
                         QStringLiteral("[") + SheetModel::letter(button.option) + QStringLiteral("]"));
    }
    painter.restore();
}

} // namespace quorvel
