/*
 * Parses, checks while typing and formats dates in the program's year-first form.
 */
#include "datetext.h"

#include <QRegularExpression>

namespace quorvel {

using namespace Qt::StringLiterals;

QDate dateFromTyped(const QString &text)
{
    // The backreference \2 forces both separators to be the same, so "2010-1.5" is refused.
    static const QRegularExpression pattern(u"^(\\d{4})([-./])(\\d{1,2})\\2(\\d{1,2})$"_s);
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(4).toInt());
}

bool couldBecomeTypedDate(const QString &text)
{
    // Each alternative is a prefix of a full date, so "2010-" and "2010-1-" pass while "2010-1."
    // does not.
    static const QRegularExpression pattern(
        u"^\\s*(\\d{0,4}|\\d{4}[-./]\\d{0,2}|\\d{4}([-./])\\d{1,2}\\2\\d{0,2})\\s*$"_s);
    return pattern.match(text).hasMatch();
}

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(u"yyyy-MM-dd"_s) : QString();
}

} // namespace quorvel
