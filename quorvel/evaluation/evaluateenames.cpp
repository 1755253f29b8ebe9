/*
 * Turns typed, pasted or file text into evaluatee names, one trimmed name per line, and leaves
 * reading the file and splitting the lines to TextFile.
 */
#include "evaluateenames.h"

#include "core/textfile.h"

namespace quorvel {

QStringList evaluateeNamesFromText(const QString &text)
{
    QStringList names = TextFile::lines(text);
    for (QString &name : names)
        name = name.trimmed();
    return names;
}

bool readEvaluateeNames(const QString &path, QStringList *names, QString *error)
{
    QString text;
    const Outcome read = TextFile::read(path, &text);
    if (!read) {
        *error = read.message;
        return false;
    }
    *names = evaluateeNamesFromText(text);
    return true;
}

} // namespace quorvel
