#pragma once

#include "outcome.h"

#include <QString>
#include <QStringList>
#include <QStringView>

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

/// Calls visit(line) for every line of a text, in place: lines end at "\r\n", "\r" or "\n", a
/// final line break adds no line, and an empty text has none. Lines are not trimmed: blank
/// lines keep their place. Stops early when visit returns false.
template<typename Visit>
void forEachLine(QStringView text, Visit visit)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\n' && c != u'\r')
            continue;
        if (!visit(text.sliced(start, i - start)))
            return;
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        visit(text.sliced(start));
}

/// The lines of a text as forEachLine() finds them.
QStringList lines(const QString &text);

} // namespace quorvel::TextFile
