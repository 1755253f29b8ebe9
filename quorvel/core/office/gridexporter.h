#pragma once

#include "griddescription.h"

#include <QString>
#include <QStringView>

// Writes what a grid shows to an .xlsx file: bands as merged header cells
// over their columns, the column captions below them (a column with no band
// above it gets a caption cell reaching up to the top header row), then every
// row's shown texts. Used by every "导出Excel" command.
//
// A column whose shown cells are all plain decimal numbers ("12", "-3.5",
// "85.33"; empty cells allowed) is written as numbers so that sums and sorting
// work in the spreadsheet. Any other column stays text, so that codes with
// leading zeros ("001"), long digit runs (identity card numbers), month texts
// ("1970.10") and the like show exactly as in the grid. Empty cells stay empty.
//
// The file is replaced atomically: it is written in full first, and an
// existing file keeps its old content if anything fails.
class GridExporter
{
public:
    // Writes `grid` to `path`; false with errorString() (a message for the user).
    bool write(const GridDescription &grid, const QString &path);
    QString errorString() const { return m_error; }

    // Save dialog filter for exports: "Excel文件 (*.xlsx)".
    static QString saveFilter();

    // `path` with the ".xlsx" suffix: a typed ".xls" becomes ".xlsx" and a
    // missing suffix is added, so the file's name matches its format.
    static QString withXlsxSuffix(const QString &path);
    // What the export message adds when the user typed ".xls": the name the file got. Empty for
    // any other name.
    static QString suffixNote(const QString &typedPath);

    // True when `text` is a plain decimal number, giving its value (see the class comment).
    static bool readsAsNumber(QStringView text, double *value);

private:
    bool fail(const QString &message);

    QString m_error;
};
