/*
 * Sets a validator that admits only month text with the given separator.
 */
#include "monthedit.h"

#include <QRegularExpressionValidator>

namespace quorvel {

MonthEdit::MonthEdit(QWidget *parent, QChar separator)
    : QLineEdit(parent)
{
    // A full stop is escaped, since unescaped it matches any character; other separators are used
    // as given.
    const QString sep = separator == u'.' ? QStringLiteral("\\.") : QString(separator);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^([1-3][0-9])?[0-9]{2}") + sep + QStringLiteral("(0?[1-9]|1[0-2])$")),
        this));
    setPlaceholderText(separator == u'.' ? QStringLiteral("yyyy.m") : QStringLiteral("yyyy-m"));
}

} // namespace quorvel
