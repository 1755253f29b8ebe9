#pragma once

#include <QByteArray>
#include <QString>

class SheetCells;

// Reads the files that many systems export under an .xls name although they
// are text: an HTML page with a table, an XML spreadsheet (the 2003 XML
// workbook format), or delimited text (comma, tab or semicolon separated).
// The first table or worksheet is read as the imports read a worksheet: cell
// texts as shown, spanned cells at their first row and column.
class TextSheetReader
{
public:
    // False when `data` is not text (binary bytes) or holds no table.
    bool read(const QByteArray &data, SheetCells *cells);

    // Text as the file holds it: a byte order mark, an HTML or XML charset
    // declaration, valid UTF-8, or else GBK.
    static QString decode(const QByteArray &data);

    QString errorString() const { return m_error; }

    // Largest text file read.
    static constexpr qint64 maxBytes = 256LL * 1024 * 1024;

private:
    void readMarkup(const QString &text, bool xmlWorkbook, SheetCells *cells);
    void readDelimited(const QString &text, SheetCells *cells);

    QString m_error;
};
