/*
 * Turns stored spreadsheet numbers into display text. number() gives the General-style text, and
 * serialDate() turns a serial day count into date or time text, falling back to number() when it
 * cannot. builtinKind() and codeKind() work out which Kind a cell's number format asks for, and
 * that Kind is what serialDate() uses to choose its output. None of the functions keeps any state.
 */
#include "cellvalueformat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace CellValueFormat {

QString number(double value)
{
    if (!std::isfinite(value))
        return QString();
    // The bound keeps the cast inside qint64 and among doubles that hold integers exactly, so 42.0
    // gives "42".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    // Fifteen significant digits hide binary noise: 0.30000000000000004 gives "0.3". Integers of
    // 1e15 or more also come here, and very large ones such as 1e20 come out in exponent form,
    // "1e+20".
    QString text = QString::number(value, 'g', 15);
    return text;
}

QString serialDate(double serial, Kind kind, bool date1904)
{
    // Negative serials, non-finite ones and serials past the upper bound are shown as plain
    // numbers instead of dates.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465.99999)
        return number(serial);
    // Whole seconds, rounded, so that 0.99999999 of a day does not show 23:59:59.
    qint64 seconds = std::llround(serial * 86400.0);
    // The serial is known to be non-negative here, so the division and modulo split it cleanly
    // into a day and a second of that day.
    qint64 days = seconds / 86400;
    int secondOfDay = static_cast<int>(seconds % 86400);
    QDate date;
    if (date1904) {
        // In the 1904 system, serial 0 is 1904-01-01 and there is no phantom day.
        date = QDate(1904, 1, 1).addDays(days);
    } else if (days >= 61) {
        // The 1900 system counts a 29 February 1900 that never was.
        date = QDate(1899, 12, 30).addDays(days);
    } else if (days == 60) {
        date = QDate(1900, 2, 28); // the phantom leap day, shown as its neighbour
    } else {
        // Below 60 the count starts one day later: serial 0 is 1899-12-31, 1 is 1900-01-01 and 59
        // is 1900-02-28.
        date = QDate(1899, 12, 31).addDays(days);
    }
    const QTime time = QTime(0, 0).addSecs(secondOfDay);
    switch (kind) {
    case Kind::Date:
        return date.toString(u"yyyy-MM-dd");
    case Kind::DateTime:
        return date.toString(u"yyyy-MM-dd") + QLatin1Char(' ') + time.toString(u"HH:mm:ss");
    case Kind::Time:
        return time.toString(u"HH:mm:ss");
    case Kind::Number:
        break;
    }
    return number(serial);
}

Kind builtinKind(int id)
{
    // Every id in these date ranges gives Date, except id 22, which gives DateTime.
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || (id >= 34 && id <= 36)
        || (id >= 50 && id <= 58))
        return id == 22 ? Kind::DateTime : Kind::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47))
        return Kind::Time;
    return Kind::Number;
}

// A first pass keeps one token per run of the same letter, so "yyyy" yields a single y. A second
// pass decides whether each m means minutes or months.
Kind codeKind(QStringView code)
{
    // Letter runs outside quotes, escapes and [..]; "m" is minutes after "h" or before "s".
    QList<QChar> tokens;
    bool elapsedTime = false; // [h]:mm, AM/PM
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"') {
            // An unterminated quote ends the scan, and the tokens gathered so far decide the
            // result.
            const qsizetype end = code.indexOf(u'"', i + 1);
            if (end < 0)
                break;
            i = end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // Skips the character that follows, whether it is escaped or is the fill or padding
            // character after _ or *.
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                break;
            const QStringView inner = code.mid(i + 1, end - i - 1);
            if (!inner.isEmpty()) {
                const QChar first = inner.front().toLower();
                // Elapsed sections such as [h], [mm] or [ss] mark a time. Other bracketed
                // sections, such as colours or locales, are ignored.
                if (first == u'h' || first == u'm' || first == u's')
                    elapsedTime = true;
            }
            i = end;
        } else if (code.mid(i).startsWith(u"AM/PM", Qt::CaseInsensitive)) {
            elapsedTime = true; // a clock time; the letters are not date tokens
            // Together with the loop's ++i, this steps past all five characters.
            i += 4;
        } else if (code.mid(i).startsWith(u"A/P", Qt::CaseInsensitive)) {
            elapsedTime = true;
            i += 2;
        } else if (c == u';') {
            break; // only the first section decides how a positive value is shown
        } else {
            const QChar lower = c.toLower();
            if (lower == u'y' || lower == u'd' || lower == u'm' || lower == u'h' || lower == u's') {
                // A letter starts a new token unless it repeats both the last token and the
                // character right before it. So "y-y" gives two tokens, while "yy" gives one.
                if (tokens.isEmpty() || tokens.constLast() != lower || code.at(i - 1).toLower() != lower)
                    tokens.append(lower);
            }
        }
    }
    bool hasDate = false;
    bool hasTime = elapsedTime;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QChar t = tokens.at(i);
        if (t == u'y' || t == u'd') {
            hasDate = true;
        } else if (t == u'h' || t == u's') {
            hasTime = true;
        } else { // m
            // In "h:mm:ss" the m follows h and means minutes. In "yyyy-mm-dd" it sits between y
            // and d and means the month.
            const bool afterHour = i > 0 && tokens.at(i - 1) == u'h';
            const bool beforeSecond = i + 1 < tokens.size() && tokens.at(i + 1) == u's';
            if (afterHour || beforeSecond)
                hasTime = true;
            else
                hasDate = true;
        }
    }
    if (hasDate && hasTime)
        return Kind::DateTime;
    if (hasTime)
        return Kind::Time;
    if (hasDate)
        return Kind::Date;
    return Kind::Number;
}

} // namespace CellValueFormat
