/*
 * Helpers for rounding and for reading database values as text or integers.
 */
#include "numbers.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel {

double RoundHalfUp(double value, int d)
{
    // n is 10^d, built by integer multiplication; a d of 0 or less gives 1.
    int n = 1;
    for (int i = 0; i < d; ++i)
        n *= 10;
    // Truncating after adding 0.5 rounds positive halves up. For example, 1.25 at one decimal
    // gives trunc(13.0) = 13, which is 1.3. -1.25 gives trunc(-12.0), which is -1.2.
    const double scaled = std::trunc(value * n + 0.5);
    // The value goes through a 32-bit integer; clamp instead of overflowing into nonsense.
    const double clamped =
        std::clamp(scaled, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max()));
    return double(qint32(clamped)) / n;
}

QString VarText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        // A date-time at midnight is shown as a plain date.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return value.toString();
}

int VarInt(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    bool ok = false;
    const int i = value.toInt(&ok);
    if (ok)
        return i;
    // Text such as "3.7" fails toInt but reads as a double, and int() truncates it to 3.
    const double d = value.toDouble(&ok);
    return ok ? int(d) : 0;
}

} // namespace quorvel
