#pragma once

#include "sheetcells.h"

#include <QString>

// Reads the first worksheet of a spreadsheet file (.xls or .xlsx; the format
// is told from the file's content, not its name) for the import commands.
// Legacy .xls covers BIFF8 and BIFF5 workbooks and the single-sheet files of
// BIFF2-4; an HTML table, an XML workbook or delimited text saved under an
// .xls name reads as its first table.
//
// open() reads the sheet and closes the file before it returns, also on
// failure, so no handle or temporary file is left behind. Afterwards
// rowCount()/columnCount() give the used range counted from row 1 and
// column 1 (the last row and column holding a non-empty cell), and
// cellText() gives a cell's text as a user sees it: numbers without a
// spurious ".0", dates as "yyyy-mm-dd" (with " hh:mm:ss" when the cell shows
// a time), booleans as "TRUE"/"FALSE", shared and inline strings as written.
// Formula cells read as their last computed value, which the file keeps.
//
// Memory: the sheet is streamed; only cells within the limits passed to
// open() are kept, so reading the first 999 rows of a 100,000-row sheet keeps
// 999 rows. The used range still covers the whole sheet.
//
//     SpreadsheetReader reader;
//     if (!reader.open(path, {.maxRows = 999, .maxColumns = 26}))
//         return reader.errorString();           // shown to the user, nothing imported
//     for (int row = 1; row <= std::min(reader.rowCount(), 999); ++row)
//         QString name = reader.cellText(row, 1).trimmed();
class SpreadsheetReader
{
public:
    // Largest row and column kept; 0 keeps all.
    struct Limits
    {
        int maxRows = 0;
        int maxColumns = 0;
    };

    enum class Error { None, FileNotFound, CannotOpen, NotSpreadsheet, Corrupt, Encrypted };

    // Reads the first worksheet of `path`. On failure returns false, keeps no
    // cells, and errorString() holds a message for the user naming the file.
    bool open(const QString &path, Limits limits);
    bool open(const QString &path, int maxRows, int maxColumns) { return open(path, Limits{maxRows, maxColumns}); }
    bool open(const QString &path) { return open(path, 0, 0); }

    // Drops the cells read; open() may be called again.
    void close();
    bool isOpen() const { return m_open; }

    int rowCount() const { return m_cells.rowCount(); }
    int columnCount() const { return m_cells.columnCount(); }

    // Text of the cell at 1-based (row, column); empty for empty cells and
    // for cells outside the range kept.
    QString cellText(int row, int column) const { return m_cells.text(row, column); }
    // The same without a copy, valid until the reader is closed or opened again.
    QStringView cellView(int row, int column) const { return m_cells.view(row, column); }

    Error error() const { return m_error; }

    // Open dialog filter for imports: "Excel电子表格 (*.xls *.xlsx)".
    static QString openFilter() { return QStringLiteral("Excel电子表格 (*.xls *.xlsx)"); }
    QString errorString() const { return m_errorString; }

private:
    bool fail(Error error, const QString &message);

    SheetCells m_cells;
    bool m_open = false;
    Error m_error = Error::None;
    QString m_errorString;
};
