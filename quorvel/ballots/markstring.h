#pragma once

#include <QString>

namespace quorvel::MarkString {

/// Mark strings: one character per mark position of a sheet, "A" … "D" a grade ("A" … "H" on
/// the extended format), "*" or any other character no mark, an empty string a blank ballot.
/// Trailing "*" carry nothing and are dropped wherever a string is read.

/// True for a grade letter; `extended` admits "E" … "H".
inline bool isGrade(QChar c, bool extended = false)
{
    return c >= u'A' && c <= (extended ? u'H' : u'D');
}

/// The string without its trailing "*".
inline QString withoutTrailingStars(const QString &marks)
{
    qsizetype end = marks.size();
    while (end > 0 && marks.at(end - 1) == u'*')
        --end;
    return marks.left(end);
}

/// The string as its marks read: every character that is no grade becomes "*", trailing "*"
/// dropped. Two strings with the same reading carry the same ballot.
inline QString reading(const QString &marks)
{
    QString out = marks;
    for (QChar &c : out)
        if (!isGrade(c, true))
            c = u'*';
    return withoutTrailingStars(out);
}

/// True when no position carries a grade.
inline bool isBlank(const QString &marks, bool extended = false)
{
    for (QChar c : marks)
        if (isGrade(c, extended))
            return false;
    return true;
}

/// Typed marks as the quick-entry box turns them: digits "1" … "4" become "A" … "D" ("5" … "8"
/// also "E" … "H" on the extended format), then everything is upper-cased.
inline QString fromTyped(const QString &typed, bool extended = false)
{
    QString out = typed;
    const QChar lastDigit = extended ? u'8' : u'4';
    for (QChar &c : out)
        if (c >= u'1' && c <= lastDigit)
            c = QChar(u'A' + (c.unicode() - u'1'));
    return out.toUpper();
}

/// Characters read from a card-reader line as the paste turns them: upper-cased, with "1" …
/// "6" becoming "A" … "F".
inline QChar fromCardReader(QChar c)
{
    if (c >= u'1' && c <= u'6')
        return QChar(u'A' + (c.unicode() - u'1'));
    return c.toUpper();
}

/// A rater category character of a ballot file: "1" … "4", or "A"/"a" … "D"/"d" standing for
/// them; 0 for anything else.
inline int categoryOf(QChar c)
{
    if (c >= u'1' && c <= u'4')
        return c.unicode() - u'0';
    const QChar upper = c.toUpper();
    if (upper >= u'A' && upper <= u'D')
        return upper.unicode() - u'A' + 1;
    return 0;
}

} // namespace quorvel::MarkString
