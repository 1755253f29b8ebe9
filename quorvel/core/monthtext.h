#pragma once

#include <QString>

namespace quorvel {

/// Month text: dates kept only to the month, written year, full stop, month ("1980.03" or
/// "1980.3"), beside a date column holding the first day of that month.

/// Turns what a user typed into month text, or empty text when it is not a month
/// ("198003" → "1980.03", "1980-03" → "1980.03", "1980.13" → "").
QString NormalizeMonthText(const QString &text);
/// "1980.03" → "1980-03-1", ready to be read as the first day of the month; empty stays empty.
QString MonthTextToDateText(const QString &text);
QString DashToDot(const QString &text);
QString DotToDash(const QString &text);

} // namespace quorvel
