#pragma once

#include <QString>
#include <QVariant>

namespace quorvel {

/// Rounds half up at d decimals the way the stored results always have: truncate(value × 10^d
/// + 0.5) / 10^d, truncating toward zero into a 32-bit integer. Negative values therefore round
/// toward zero after adding 0.5, and 1.005 at 2 decimals follows its binary value.
double RoundHalfUp(double value, int d);

/// A database value as text or integer; null gives empty text or 0.
QString VarText(const QVariant &value);
int VarInt(const QVariant &value);

} // namespace quorvel
