#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

/// The result files of the scanner recognition program: text files with one line per sheet and
/// "$" between the fields, and spreadsheets with one row per sheet and one cell per question.
namespace AnswerFile {

/// What to do with a spreadsheet answer holding more letters than the question allows.
enum class MultiChoice {
    KeepFirst, // "按前面的作为有效选择": keep the first `cansel` letters
    Blank,     // "作为空缺，未选": store nothing
};

/// True for the names read as text: the extension ".txt" in any case.
bool isTextFile(const QString &path);

/// The lines of a text file, read as UTF-8 (with or without a byte-order mark) or, when it is
/// not valid UTF-8, as GBK. Lines end at "\n" with an optional "\r" before it; a final line
/// break adds no line. False with *error (naming the file) when it cannot be read.
bool readLines(const QString &path, QStringList *lines, QString *error);

/// The fields of a text line: the pieces between "$" characters. A "$" at the start gives an
/// empty first field, a "$" at the end adds no field, an empty line has no fields.
QStringList fields(const QString &line);

/// The answer a spreadsheet cell stores for a question allowing `cansel` letters: "#" (blank)
/// and "*" (multiple marks) count as empty, spaces are trimmed, and a longer text is cut to its
/// first `cansel` letters or emptied. Empty means nothing is stored.
QString cellAnswer(const QString &cellText, int cansel, MultiChoice multi);

} // namespace AnswerFile

} // namespace quorvel
