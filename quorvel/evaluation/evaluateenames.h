#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvel {

/// The evaluatee names of a typed or pasted text, one per line: an empty line is an evaluatee
/// with an empty name; a final line break adds none. Surrounding blanks are trimmed.
QStringList evaluateeNamesFromText(const QString &text);

/// Text file bytes as UTF-8 (with or without a byte-order mark) or, when they are not valid
/// UTF-8, as GBK.
QString decodeTextFile(const QByteArray &bytes);

/// The names of a text file; false with *error when it cannot be read.
bool readEvaluateeNames(const QString &path, QStringList *names, QString *error);

} // namespace quorvel
