/*
 * Reads scanner result files: it recognises text files by suffix, splits lines at '$', and cuts a
 * field or cell down to the answer stored for a question.
 */
#include "answerfile.h"

#include "core/textfile.h"

#include <QFileInfo>

namespace quorvel::AnswerFile {

bool isTextFile(const QString &path)
{
    return TextFile::hasSuffix(QFileInfo(path).fileName(), QStringLiteral(".txt"));
}

QStringList fields(const QString &line)
{
    QStringList pieces;
    forEachField(line, [&pieces](QStringView field) {
        pieces << field.toString();
        return true;
    });
    return pieces;
}

QStringView textAnswer(QStringView field, int cansel, MultiChoice multi)
{
    if (field.size() <= cansel)
        return field;
    // For example, "ABC" with cansel 2 gives "AB" with KeepFirst and an empty view with Blank. The
    // std::max keeps a negative cansel from reaching first().
    return multi == MultiChoice::KeepFirst ? field.first(std::max(cansel, 0)) : QStringView(u"");
}

QString cellAnswer(const QString &cellText, int cansel, MultiChoice multi)
{
    if (cellText == u"#" || cellText == u"*")
        return {};
    QString answer = cellText.trimmed();
    if (answer.size() > cansel)
        answer = multi == MultiChoice::KeepFirst ? answer.left(std::max(cansel, 0)) : QString();
    return answer;
}

} // namespace quorvel::AnswerFile
