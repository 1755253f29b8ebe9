#pragma once

#include "outcome.h"

#include <QString>
#include <QStringList>

namespace quorvel::TextFile {

/// The largest text file the imports read (the spreadsheet reader's cap as well).
inline constexpr qint64 kMaxBytes = 256LL * 1024 * 1024;

/// Whether the file name ends in `suffix` (".txt"), compared without regard to case.
bool hasSuffix(const QString &path, const QString &suffix);

/// Decodes a text file's bytes: UTF-8 with or without a byte-order mark, otherwise GBK.
/// Refuses (message naming `shownName`) bytes that hold NUL or are neither valid UTF-8 nor
/// valid GBK: such a file is not text, and reading it as ballots or names stores rubbish.
Outcome decode(const QByteArray &bytes, const QString &shownName, QString *text);

/// Reads and decodes a whole text file of at most `maxBytes` bytes (see decode()).
Outcome read(const QString &path, QString *text, qint64 maxBytes = kMaxBytes);

/// Splits text into lines at "\r\n", "\r" or "\n"; a final line break adds no line, and an
/// empty text has none. Lines are not trimmed: blank lines keep their place.
QStringList lines(const QString &text);

} // namespace quorvel::TextFile
