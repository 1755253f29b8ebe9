#pragma once

#include "griddescription.h"

#include <QString>
#include <QStringView>

// Writes what a grid shows to an .xlsx file: bands as merged header cells
// over their columns, the column captions below them (a column with no band
// above it gets a caption cell reaching up to the top header row), then every
// row's shown texts. Used by every "导出Excel" command.
//
// A cell whose text is a plain decimal number ("12", "-3.5", "85.33") is
// written as a number so that sums and sorting work in the spreadsheet; any
// other text, including codes with leading zeros ("001") and long digit runs
// (identity card or telephone numbers of 12 or more digits), stays text so
// that the file shows exactly what the grid showed. Empty cells stay empty.
//
// The file is replaced atomically: it is written in full first, and an
// existing file keeps its old content if anything fails.
class GridExporter
{
public:
    // Writes `grid` to `path`; false with errorString() (a message for the user).
    bool write(const GridDescription &grid, const QString &path);
    QString errorString() const { return m_error; }

    // True when `text` is written as the number *value (see the class comment).
    static bool readsAsNumber(QStringView text, double *value);

private:
    bool fail(const QString &message);

    QString m_error;
};
