#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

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

/// Calls visit(field) for the fields of a text line as fields() splits it, without copying;
/// stops early when visit returns false.
template<typename Visit>
void forEachField(QStringView line, Visit visit)
{
    qsizetype start = 0;
    while (start < line.size()) {
        const qsizetype end = line.indexOf(u'$', start);
        if (end < 0) {
            visit(line.sliced(start));
            return;
        }
        if (!visit(line.sliced(start, end - start)))
            return;
        start = end + 1;
    }
}

/// The fields of a text line: the pieces between "$" characters. A "$" at the start gives an
/// empty first field, a "$" at the end adds no field, an empty line has no fields.
QStringList fields(const QString &line);

/// The answer a spreadsheet cell stores for a question allowing `cansel` letters: "#" (blank)
/// and "*" (multiple marks) count as empty, spaces are trimmed, and a longer text is cut to its
/// first `cansel` letters or emptied. Empty means nothing is stored.
QString cellAnswer(const QString &cellText, int cansel, MultiChoice multi);

/// The answer a text field stores for a question allowing `cansel` letters: the field as it
/// stands ("#", "*" and empty fields included), but a longer one cut to its first `cansel`
/// letters or, with MultiChoice::Blank, emptied.
QStringView textAnswer(QStringView field, int cansel, MultiChoice multi);

} // namespace AnswerFile

} // namespace quorvel
