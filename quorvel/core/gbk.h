#pragma once

#include "outcome.h"

#include <QByteArray>
#include <QString>

namespace quorvel {

/// Text in the GBK code page, for byte lengths, hashes and code ranges that the stored data
/// and other programs rely on. A character that GBK cannot hold becomes "?" (one byte).
QByteArray toGbk(const QString &text);
QString fromGbk(const QByteArray &bytes);

/// Checks that the GBK encoder of this build (`codecName` only for tests) is there and encodes
/// as GBK does. Without it every Chinese password would hash differently and no stored account
/// could log in, so both programs and the command-line tool refuse to start with this message.
Outcome checkGbkEncoder(const char *codecName = "GBK");

/// Cuts text so that its GBK form has at most maxBytes bytes, never splitting a character.
QString cutToGbkBytes(const QString &text, int maxBytes);

} // namespace quorvel
