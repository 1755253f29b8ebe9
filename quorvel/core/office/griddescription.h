#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a grid shows, without any widget: the visible columns in their shown
// order, optional bands (header cells spanning columns, in one or more rows
// above the column captions), and the shown text of every cell. Windows fill
// it from their view (see ItemModelGrid) and GridExporter writes it out.
struct GridDescription
{
    struct Column
    {
        QString caption;
        // Width in characters; 0 lets the exporter choose from the contents.
        double width = 0;
        // Keep every cell of this column as text even when all of them read
        // as numbers (for code or month columns that may happen to).
        bool textOnly = false;
    };

    // A header cell over columns [firstColumn, firstColumn + columnCount) in
    // band row `level` (0 = top). rowSpan > 1 lets it reach down into lower
    // band rows or the caption row (a band with no sub-bands over one column).
    struct Band
    {
        QString caption;
        int level = 0;
        int firstColumn = 0;
        int columnCount = 1;
        int rowSpan = 1;
    };

    // Body cells merged into one (the text of the top-left cell is shown),
    // given in 0-based body rows and columns.
    struct Merge
    {
        int row = 0;
        int column = 0;
        int rowCount = 1;
        int columnCount = 1;
    };

    QList<Column> columns;
    QList<Band> bands;
    QList<QStringList> rows; // each row: one shown text per column, "" where the grid shows nothing
    QList<Merge> merges;
    QString sheetName; // empty: "Sheet1"

    // Band rows above the caption row (0 without bands).
    int bandRowCount() const;

    // Appends a column / band and returns its index.
    int addColumn(const QString &caption, double width = 0);
    int addBand(const QString &caption, int level, int firstColumn, int columnCount, int rowSpan = 1);
};
