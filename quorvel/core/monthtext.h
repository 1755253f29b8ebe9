#pragma once

#include <QString>

namespace quorvel {

/// Month text: dates kept only to the month, written year, full stop, month ("1980.03" or
/// "1980.3"), beside a date column holding the first day of that month.

/// Turns what a user typed into month text, or empty text when it is not a month
/// ("198003" → "1980.03", "1980-03" → "1980.03", "1980.13" → "").
QString NormalizeMonthText(const QString &text);
/// Reads a month as spreadsheets and other systems write it: the forms NormalizeMonthText
/// takes, and also a year and month joined by "/", "-" or "." or written "1980年3月", with or
/// without a day ("1980/03/15", "1980-3-15 00:00:00", "1980年3月15日"). Empty text when the cell
/// holds none of these.
QString MonthTextFromCell(const QString &text);
/// "1980.03" → "1980-03-1", ready to be read as the first day of the month; empty stays empty.
QString MonthTextToDateText(const QString &text);
QString DashToDot(const QString &text);
QString DotToDash(const QString &text);

} // namespace quorvel
