#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvel {

/// Lists typed or exported by people (names, posts, questions): a text file read as UTF-8, with
/// or without a byte-order mark, or as GBK when it is not valid UTF-8.
namespace TextLines {

/// Files larger than this are refused: a list is never near it, and the whole file is held.
constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

/// The lines of the text: "\r\n", "\r" and "\n" end a line; a final line break adds no line.
QStringList split(const QString &text);

/// The bytes as UTF-8 (a byte-order mark dropped) or GBK.
QString decode(const QByteArray &bytes);

/// The lines of a file; false with *error (naming the file) when it cannot be read or is too
/// large.
bool read(const QString &path, QStringList *lines, QString *error);

} // namespace TextLines

} // namespace quorvel
