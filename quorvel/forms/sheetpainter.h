#pragma once

#include <QColor>

class QPainter;
class QPalette;

namespace quorvel {

class SheetModel;

/// The colours a sheet is drawn with. Unchosen grade buttons are dark red on the window colour,
/// chosen ones inverted; positions reached but left unmarked by quick entry are light blue.
struct SheetColours
{
    QColor face;   // behind the sheet
    QColor window; // cells, and the text of a chosen button
    QColor text;
    QColor frame;
    QColor disabled;
    QColor mark{0x80, 0x00, 0x00};
    QColor highlight{0xAD, 0xD8, 0xE6};
};

/// The colours of a palette (window colour = the palette's base).
SheetColours sheetColours(const QPalette &palette);

/// Draws the whole sheet with its origin at the painter's origin; widgets and pictures share it.
void paintSheet(QPainter &painter, const SheetModel &sheet, const SheetColours &colours);

} // namespace quorvel
