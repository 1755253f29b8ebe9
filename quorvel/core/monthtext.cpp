/*
 * Converts between month text ("yyyy.m" or "yyyy.mm") and dashed date text. NormalizeMonthText()
 * does most of the work. It rewrites the input in dashed form, cuts it to a year and month, and
 * checks it by appending day 1. Then it turns the dashes back into dots. MonthTextFromCell() first
 * pulls the year and month out of richer spreadsheet forms and hands the result to it.
 */
#include "monthtext.h"

#include <QRegularExpression>

#include <QDate>

namespace quorvel {

namespace {

// Reads "yyyy-m-d" with one- or two-digit month and day, as the date format "yyyy-mm-dd" with the
// separator "-" accepts them.
bool isValidDashedDate(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return false;
    for (const QString &part : parts) {
        if (part.isEmpty())
            return false;
        for (QChar c : part) {
            // QChar::isDigit also accepts digits of other scripts; the > '9' test keeps only ASCII
            // ones, so a full-width digit is refused.
            if (!c.isDigit() || c.unicode() > '9')
                return false;
        }
    }
    if (parts.at(0).size() != 4 || parts.at(1).size() > 2 || parts.at(2).size() > 2)
        return false;
    return QDate(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt()).isValid();
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

} // namespace

QString NormalizeMonthText(const QString &input)
{
    // Fewer than five characters cannot hold a four-digit year plus a month.
    if (input.size() < 5 || !isAsciiDigit(input.at(0)))
        return {};
    QString text;
    bool onlyDigits = true;
    for (QChar c : input)
        onlyDigits = onlyDigits && isAsciiDigit(c);
    // "198003" becomes "1980-03", and "19803" becomes "1980-3".
    if (onlyDigits)
        text = input.left(4) + QLatin1Char('-') + input.mid(4, 2);
    else if (input.contains(QLatin1Char('.')))
        text = QString(input).replace(QLatin1Char('.'), QLatin1Char('-'));
    else
        text = input;
    // Cutting to seven characters drops any day. "1980-03-15" becomes "1980-03", and "1980-3-15"
    // becomes "1980-3-", which the next step trims to "1980-3".
    if (text.size() > 7)
        text.truncate(7);
    if (text.size() > 6 && !isAsciiDigit(text.at(6)))
        text.truncate(6);
    // Appending "-1" checks the month as a real date, so "1980-13" and "1980-0" fail.
    if (!isValidDashedDate(text + QStringLiteral("-1")))
        return {};
    return text.replace(QLatin1Char('-'), QLatin1Char('.'));
}

QString MonthTextToDateText(const QString &text)
{
    if (text.isEmpty())
        return {};
    return DotToDash(text) + QStringLiteral("-1");
}

QString DashToDot(const QString &text)
{
    return QString(text).replace(QLatin1Char('-'), QLatin1Char('.'));
}

QString DotToDash(const QString &text)
{
    return QString(text).replace(QLatin1Char('.'), QLatin1Char('-'));
}

QString MonthTextFromCell(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})\\s*[./\\-年]\\s*(\\d{1,2})\\s*(?:月(?:\\s*\\d{1,2}\\s*日)?|[./\\-]\\s*\\d{1,2}(?:[\\sT].*)?)?$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch m = pattern.match(trimmed);
    // A matching cell is rebuilt as year, dot, month; for example "1980年3月15日" gives "1980.3".
    if (m.hasMatch())
        return NormalizeMonthText(m.captured(1) + u'.' + m.captured(2));
    // Cells the pattern misses still get the plain forms, such as "198003".
    return NormalizeMonthText(trimmed);
}

} // namespace quorvel
