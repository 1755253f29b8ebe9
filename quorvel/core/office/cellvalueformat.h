#pragma once

#include <QString>
#include <QStringView>

// Turns stored spreadsheet values into the text a user sees in the cell.
// Shared by the .xlsx and .xls readers so both show numbers and dates alike.
namespace CellValueFormat {

// What a number format shows: a plain number, a date, a date with time, or a time.
enum class Kind { Number, Date, DateTime, Time };

// A number as shown by the "General" format: integers without ".0", other
// values with at most 15 significant digits (so 0.1+0.2 shows "0.3").
QString number(double value);

// A serial day number (the spreadsheet's date value) as "yyyy-mm-dd",
// "yyyy-mm-dd hh:mm:ss" or "hh:mm:ss" depending on kind. Workbooks in the
// 1904 date system count from 1904-01-01. Out-of-range serials fall back to number().
QString serialDate(double serial, Kind kind, bool date1904 = false);

// Kind of a built-in number format id (including the ids that East Asian
// editions use for their date formats).
Kind builtinKind(int numFmtId);

// Kind of a custom number format code such as "yyyy\-mm\-dd" or "0.00":
// date/time tokens outside quotes, escapes and [..] sections make it a date.
Kind codeKind(QStringView formatCode);

} // namespace CellValueFormat
