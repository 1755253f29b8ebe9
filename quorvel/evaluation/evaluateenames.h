#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

/// The evaluatee names of a typed or pasted text, one per line: an empty line is an evaluatee
/// with an empty name; a final line break adds none. Surrounding blanks are trimmed.
QStringList evaluateeNamesFromText(const QString &text);

/// The names of a text file (UTF-8 or GBK, at most TextFile::kMaxBytes); false with *error
/// naming the file when it cannot be read, is too large or is not text.
bool readEvaluateeNames(const QString &path, QStringList *names, QString *error);

} // namespace quorvel
