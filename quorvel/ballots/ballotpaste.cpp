/*
 * Parses a positions rule and takes marks and categories from pasted card-reader lines. positions
 * yields 1-based character positions, marksOf picks those characters through
 * MarkString::fromCardReader, and ballots builds one NewBallot for each line that gives marks,
 * with a fixed category or one read at a chosen position.
 */
#include "ballotpaste.h"

#include "markstring.h"

#include <QRegularExpression>

namespace quorvel::BallotPaste {

using namespace Qt::StringLiterals;

QList<int> positions(const QString &rule)
{
    // ASCII and full-width commas both separate: "1, 3，x,0" gives [1, 3]. Pieces that are not
    // numbers or not positive are dropped, and duplicates are kept.
    static const QRegularExpression separators(u"[,，]"_s);
    QList<int> list;
    for (const QString &piece : rule.split(separators)) {
        bool ok = false;
        const int position = piece.trimmed().toInt(&ok);
        if (ok && position > 0)
            list << position;
    }
    return list;
}

QString marksOf(const QString &line, const QList<int> &positions)
{
    QString marks;
    for (const int position : positions)
        if (position <= line.size())
            marks += MarkString::fromCardReader(line.at(position - 1));
    return marks.trimmed();
}

std::vector<NewBallot> ballots(const QStringList &lines, const QList<int> &positions, const CategoryChoice &choice)
{
    std::vector<NewBallot> list;
    for (const QString &raw : lines) {
        QString line = raw;
        // Removing CR keeps a pasted line's carriage return from being read as a mark or a
        // category.
        line.remove(u'\r');
        const QString marks = marksOf(line, positions);
        if (marks.isEmpty())
            continue;
        if (!choice.fromLine) {
            list.push_back({marks, choice.category});
            continue;
        }
        // A position outside the line, or a character that gives category 0, stores the ballot
        // without a category.
        const int fromLine = choice.position >= 1 && choice.position <= line.size()
                                 ? MarkString::categoryOf(line.at(choice.position - 1))
                                 : 0;
        list.push_back({marks, fromLine != 0 ? std::optional<int>(fromLine) : std::nullopt});
    }
    return list;
}

} // namespace quorvel::BallotPaste
