#pragma once

#include <QDate>
#include <QString>

namespace quorvel {

/// A date typed by a user: year, month and day joined by "-", "." or "/", the month and day with
/// one or two digits ("2010-12-20", "2010-1-5", "2010.1.5"), spaces around it allowed. An invalid
/// date for anything else (an impossible day such as "2010-2-30" included).
QDate dateFromTyped(const QString &text);

/// True while `text` can still become a typed date by typing on (digits and separators in the
/// right places), for an edit's validator.
bool couldBecomeTypedDate(const QString &text);

/// The date as the program writes it, "yyyy-MM-dd".
QString dateText(const QDate &date);

} // namespace quorvel
