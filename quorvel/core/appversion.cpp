/*
 * Formats the program version for display, padding a one-decimal result to two decimals.
 */
#include "appversion.h"

#include <QLocale>

namespace quorvel {

QString versionText(double version)
{
    QString text = QString::number(version, 'g', QLocale::FloatingPointShortest);
    if (text.size() == 3)
        text += QLatin1Char('0');
    return text;
}

} // namespace quorvel
