/*
 * Parses post lists, candidate lists and ballot lines from text files, and stores imported
 * ballots. parsePostList and parseCandidateList split each line at its first tab. parseBallots
 * splits a ballot line into one name per ballot line and pads it to the ballot layout. importVotes
 * builds the layout from the event's posts and parses every line before touching the database. It
 * then takes the event's input lock inside one transaction, numbers the ballots after the highest
 * number in use, saves each one and appends the named people as candidates. Every refusal returns
 * before commit().
 */
#include "voteimport.h"

#include "ballot.h"
#include "database/database.h"
#include "inputlock.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace quorvel {

using namespace Qt::StringLiterals;

Outcome parsePostList(const QStringList &lines, std::vector<PostRow> *posts)
{
    // On a refusal, posts keeps the rows parsed before the failing line.
    posts->clear();
    QHash<QString, int> seen; // name -> its line
    for (int i = 0; i < lines.size(); ++i) {
        // Split before trimming: a leading tab means an empty name.
        const QString &line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        const int lineNumber = i + 1;
        const qsizetype tab = line.indexOf(u'\t');
        const QString name = (tab >= 0 ? line.left(tab) : line).trimmed();
        bool ok = false;
        // A line without a tab yields seats 0 with ok false. It is therefore refused by the seats
        // check, unless the name check has refused it first.
        const int seats = tab >= 0 ? line.mid(tab + 1).trimmed().toInt(&ok) : 0;
        if (name.isEmpty())
            return Outcome::refused(u"第%1行没有职务名称。"_s.arg(lineNumber));
        // For example, "书记\t0" fails on the range and "书记\tabc" fails toInt.
        if (!ok || seats < 1 || seats > kMaxSeats)
            return Outcome::refused(
                u"第%1行的职数应为1至%2的整数（职务名称与职数以制表符分隔）。"_s.arg(lineNumber).arg(kMaxSeats));
        if (name.size() > kTjNameLength)
            return Outcome::refused(u"第%1行的职务名称不能超过%2个字符。"_s.arg(lineNumber).arg(kTjNameLength));
        // Names are compared exactly, after trimming.
        if (seen.contains(name))
            return Outcome::refused(u"第%1行的职务“%2”已在第%3行列出。"_s.arg(QString::number(lineNumber), name,
                                                                              QString::number(seen.value(name))));
        seen.insert(name, lineNumber);
        posts->push_back({name, seats});
    }
    return Outcome::success();
}

std::vector<Candidate> parseCandidateList(const QStringList &lines)
{
    std::vector<Candidate> list;
    for (const QString &line : lines) {
        const qsizetype tab = line.indexOf(u'\t');
        const QString name = (tab >= 0 ? line.left(tab) : line).trimmed();
        // A blank name or a missing tab gives an empty post. The entry is still pushed, so index i
        // stays line i.
        list.push_back({name, name.isEmpty() || tab < 0 ? QString() : line.mid(tab + 1).trimmed()});
    }
    return list;
}

namespace {

Outcome parseBallots(const QStringList &lines, int lineCount, std::vector<QStringList> *ballots)
{
    // Any one of tab, comma, full-width comma or 、 separates fields, and separators can be mixed
    // on one line.
    static const QRegularExpression separators(u"[\t,，、]"_s);
    for (int i = 0; i < lines.size(); ++i) {
        // The line is trimmed before splitting, so a leading tab is dropped: "\t张三" puts 张三 on the
        // first ballot line. A leading "," still leaves the first line blank.
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        QStringList fields = line.split(separators);
        for (QString &field : fields)
            field = field.trimmed();
        // Trailing blanks are removed before the count check: with 2 ballot lines, "甲,乙,," passes
        // as two fields.
        while (!fields.isEmpty() && fields.last().isEmpty())
            fields.removeLast();
        if (fields.size() > lineCount)
            return Outcome::refused(
                u"第%1行有%2项，而每张选票只有%3行。"_s.arg(i + 1).arg(fields.size()).arg(lineCount));
        QSet<QString> onBallot;
        for (const QString &name : std::as_const(fields)) {
            if (name.isEmpty())
                continue;
            if (name.size() > kTjNameLength)
                return Outcome::refused(u"第%1行的姓名“%2”超过%3个字符。"_s.arg(QString::number(i + 1), name,
                                                                                QString::number(kTjNameLength)));
            if (onBallot.contains(name))
                return Outcome::refused(u"第%1行的“%2”在一张选票上出现了两次。"_s.arg(i + 1).arg(name));
            onBallot.insert(name);
        }
        // Padding makes every ballot exactly lineCount entries long, aligned with the layout
        // passed to saveBallot.
        while (fields.size() < lineCount)
            fields << QString();
        ballots->push_back(fields);
    }
    return Outcome::success();
}

} // namespace

VoteImport importVotes(Database &db, int eventId, const QStringList &lines, int category)
{
    VoteImport result;
    // One layout entry per ballot line; no posts means no lines to fill.
    const std::vector<BallotLine> ballotLayout = ballotLines(loadPosts(db, eventId));
    if (ballotLayout.empty()) {
        result.outcome = Outcome::refused(u"该推荐还没有推荐职务。"_s);
        return result;
    }
    std::vector<QStringList> ballots;
    result.outcome = parseBallots(lines, int(ballotLayout.size()), &ballots);
    if (!result.outcome)
        return result;
    // An empty file is a success with a message, and no transaction is opened.
    if (ballots.empty()) {
        result.outcome = Outcome::success(u"文件中没有选票。"_s);
        return result;
    }

    Transaction tx(db);
    lockEventInput(db, eventId);
    // The highest number is read after the lock is taken. For example, if ballots 1 to 40 are in
    // use, 5 imported ballots become 41 to 45.
    const int first = highestBallotInUse(db, eventId) + 1;
    const int last = first + int(ballots.size()) - 1;
    if (last > kMaxBallots) {
        result.outcome = Outcome::refused(
            u"选票编号将到%1，超过%2；该推荐已用到第%3票。"_s.arg(last).arg(kMaxBallots).arg(first - 1));
        return result;
    }
    std::vector<Candidate> named;
    for (int b = 0; b < int(ballots.size()); ++b) {
        // A refused ballot returns before commit(), with the refusal as the outcome.
        const Outcome saved = saveBallot(db, eventId, first + b, ballotLayout, ballots[b], category);
        if (!saved) {
            result.outcome = saved;
            return result;
        }
        // Every non-empty name is collected, repeats across ballots included; addCandidates
        // decides which are new, and its skipped count is not reported.
        for (const QString &name : ballots[b]) {
            if (!name.isEmpty())
                named.push_back({name, QString()});
        }
    }
    int skipped = 0;
    addCandidates(db, eventId, named, &result.candidatesAdded, &skipped);
    tx.commit();
    result.stored = int(ballots.size());
    result.first = first;
    result.last = last;
    result.outcome = Outcome::success();
    return result;
}

} // namespace quorvel
