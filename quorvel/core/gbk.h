#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

/// Text in the GBK code page, for byte lengths, hashes and code ranges that the stored data
/// and other programs rely on. A character that GBK cannot hold becomes "?" (one byte).
QByteArray toGbk(const QString &text);
QString fromGbk(const QByteArray &bytes);

/// Cuts text so that its GBK form has at most maxBytes bytes, never splitting a character.
QString cutToGbkBytes(const QString &text, int maxBytes);

} // namespace quorvel
