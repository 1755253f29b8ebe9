#pragma once

#include "cellvalueformat.h"

#include <QString>

#include <vector>

class SheetCells;
class ZipEntryReader;

// Reads the first worksheet of an .xlsx workbook into SheetCells.
// Small parts (workbook, relationships, styles) are parsed whole; the shared
// string table and the worksheet are streamed in chunks, so a sheet of
// 100,000 rows never sits in memory as one XML tree.
class XlsxSheetReader
{
public:
    // TooLarge: a single row or shared string beyond XmlItemStream::maxItemBytes.
    enum class Failure { None, NotSpreadsheet, Corrupt, TooLarge };

    // Reads `path`; on failure returns false, and failure() and errorString() say why.
    bool read(const QString &path, SheetCells *cells);
    // The same for a package held in memory.
    bool readData(const QByteArray &data, SheetCells *cells);

    Failure failure() const { return m_failure; }
    QString errorString() const { return m_error; }

private:
    struct Parts
    {
        QString worksheet;
        QString sharedStrings;
        QString styles;
    };
    bool readPackage(ZipEntryReader &zip, SheetCells *cells);
    bool findParts(ZipEntryReader &zip, Parts *parts);
    bool readStyles(ZipEntryReader &zip, const QString &name);
    bool readSharedStrings(ZipEntryReader &zip, const QString &name, SheetCells *cells);
    bool readWorksheet(ZipEntryReader &zip, const QString &name, SheetCells *cells);
    bool fail(Failure failure, const QString &message);

    std::vector<CellValueFormat::Kind> m_styleKinds; // by cell style (xf) index
    bool m_date1904 = false;
    Failure m_failure = Failure::None;
    QString m_error;
};
