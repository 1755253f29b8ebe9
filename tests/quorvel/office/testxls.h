#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>

// Legacy .xls workbooks for the tests and benchmarks, put together record by
// record so that each feature of the format can be shown on its own.
namespace testxls {

QByteArray u16(int value);
QByteArray u32(std::uint32_t value);
QByteArray f64(double value);

QByteArray record(std::uint16_t id, const QByteArray &payload = {});
// A cell record's row, column and XF index (0-based row and column).
QByteArray cell(int row, int column, int xf);
// A BIFF8 string: 16-bit character count, flags, characters (one byte each when all fit).
QByteArray unicodeString(const QString &text);
// RK of an integer that fits in 30 bits.
std::uint32_t rkInteger(int value);

// The shared string table as an SST record and as many CONTINUE records as
// needed for records of at most maxRecordBytes, splitting strings between
// records the way spreadsheet programs do (each piece of characters starts
// with its own width flag, narrow where it can be).
QByteArray sharedStringTable(const QStringList &strings, int maxRecordBytes = 8224);

struct Sheet
{
    std::uint8_t type = 0; // BOUNDSHEET kind: 0 worksheet, 2 chart
    QByteArray records;    // between the sheet's BOF and EOF
    bool wrongOffset = false;
};

// A whole workbook stream: globals (BOF, `globals`, BOUNDSHEETs, then
// `tables` such as the SST, EOF) followed by the sheets. biff is 8 or 5.
QByteArray workbookStream(const QByteArray &globals, const QList<Sheet> &sheets, const QByteArray &tables = {},
                          int biff = 8);

// The common globals: an XF table whose index 15 is a plain cell, 16 a
// built-in date (format 14) and 17 a custom date format 164 "yyyy\-mm\-dd".
QByteArray standardGlobals(int biff = 8);

// A compound document holding the given streams.
QByteArray compoundDocument(const QList<QPair<QString, QByteArray>> &streams);

} // namespace testxls
