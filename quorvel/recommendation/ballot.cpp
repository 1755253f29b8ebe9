/*
 * Stores, loads, copies and deletes recommendation ballots in two tables: tb_tjInput holds one row
 * per named line (event, ballot number, 1-based line number, name, post) and tb_tjPage one row per
 * ballot with its rater category. A ballot's lines come from the event's posts, one per seat;
 * loadBallot maps stored rows back onto those lines by post, and saveBallot and copyBallot rewrite
 * whole ballots through writeBallot. Each write runs in a transaction that holds the event's input
 * lock and records the change in the change log. The vote lists count rows per name and sort them
 * most first.
 */
#include "ballot.h"

#include "changelog/changelog.h"
#include "database/database.h"
#include "inputlock.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

void sortByVotes(std::vector<VotedPerson> &list)
{
    // Ties go by name in ascending QString order, e.g. {B 3, A 5, C 3} becomes A 5, B 3, C 3.
    std::stable_sort(list.begin(), list.end(), [](const VotedPerson &a, const VotedPerson &b) {
        return a.votes != b.votes ? a.votes > b.votes : a.name < b.name;
    });
}

// Expects column 0 to be the count and column 1 the name; rows with an empty name are dropped
// before sorting.
std::vector<VotedPerson> readVotes(QSqlQuery q)
{
    std::vector<VotedPerson> list;
    while (q.next()) {
        const QString name = q.value(1).toString();
        if (!name.isEmpty())
            list.push_back({name, q.value(0).toInt()});
    }
    sortByVotes(list);
    return list;
}

// A ballot's votes as the change log shows them; empty for a ballot without votes.
QString votesText(const QStringList &names, std::optional<int> category)
{
    // Line numbers are 1-based positions, so blank lines leave gaps: {"A", "", " B "} with
    // category 2 gives "类别2 1.A 3.B"; a missing category prints as 0.
    QStringList votes;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!names.at(i).trimmed().isEmpty())
            votes << u"%1.%2"_s.arg(i + 1).arg(names.at(i).trimmed());
    }
    return votes.isEmpty() ? QString() : u"类别%1 %2"_s.arg(category.value_or(0)).arg(votes.join(u' '));
}

QString pagesText(int first, int last)
{
    return first == last ? u"第%1张"_s.arg(first) : u"第%1至%2张"_s.arg(first).arg(last);
}

Outcome checkNames(const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i) {
        // Only the first too-long name is reported, with its 1-based row; lengths are taken after
        // trimming, as writeBallot stores them.
        if (names[i].trimmed().size() > kTjNameLength)
            return Outcome::refused(u"第%1行的姓名不能超过%2个字符。"_s.arg(i + 1).arg(kTjNameLength));
    }
    return Outcome::success();
}

// Runs inside the caller's transaction and lock; it neither opens nor commits one.
void writeBallot(Database &db, int eventId, int page, const std::vector<BallotLine> &lines, const QStringList &names,
                 int category)
{
    const QString del = db.dialect().sqlDelete();
    // The ballot is replaced as a whole. Every post of the event has its lines on the ballot, so
    // rows of other post ids can only belong to posts that no longer exist.
    db.execute(del + u"from tb_tjInput where cpid=? and pageOrd=?"_s, {eventId, page});
    // One row per non-blank line, with LineOrd = i + 1; names past the end of `lines` are never
    // written, and a shorter `names` reads as blank lines.
    for (int i = 0; i < int(lines.size()); ++i) {
        const QString name = names.value(i).trimmed();
        if (name.isEmpty())
            continue;
        db.execute(u"insert into tb_tjInput (cpid, pageOrd, LineOrd, gbName, zwmc, zwid) values (?, ?, ?, ?, ?, ?)"_s,
                   {eventId, page, i + 1, name, lines[i].zwmc, lines[i].zwid});
    }
    // The page row is rewritten even when every line is blank, so a ballot keeps its category
    // without votes.
    db.execute(del + u"from tb_tjPage where cpid=? and PageOrd=?"_s, {eventId, page});
    db.execute(u"insert into tb_tjPage (cpid, PageOrd, pageTbr) values (?, ?, ?)"_s, {eventId, page, category});
}

} // namespace

std::vector<BallotLine> ballotLines(const std::vector<TjPost> &posts)
{
    std::vector<BallotLine> lines;
    for (const TjPost &post : posts) {
        // The cap counts lines over all posts: once 1000 lines exist, later seats and posts add
        // nothing. Posts A (2 seats) and B (1 seat) give lines A, A, B.
        for (int seat = 0; seat < post.zwCount && int(lines.size()) < kMaxBallotLines; ++seat)
            lines.push_back({post.id, post.zwmc});
    }
    return lines;
}

StoredBallot loadBallot(const Database &db, int eventId, int page, const std::vector<BallotLine> &lines)
{
    StoredBallot ballot;
    QHash<int, QList<int>> seatLines; // post id -> its lines (0-based) in order
    for (int i = 0; i < int(lines.size()); ++i) {
        ballot.names << QString();
        seatLines[lines[i].zwid] << i;
    }
    QHash<int, QList<std::pair<int, QString>>> rows; // post id -> (line number, name) in line order
    QSqlQuery q =
        db.query(u"select zwid, LineOrd, gbName from tb_tjInput where cpid=? and pageOrd=? order by LineOrd, id"_s,
                 {eventId, page});
    // Rows whose post id has no line on this layout are ignored, so votes of removed posts never
    // show.
    while (q.next()) {
        const int zwid = q.value(0).toInt();
        if (seatLines.contains(zwid))
            rows[zwid].append({q.value(1).toInt(), q.value(2).toString()});
    }
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const QList<int> &seats = seatLines[it.key()];
        // Rows saved with the present layout stand on their own lines; after a change of the
        // posts they take the post's seats in their order.
        QSet<int> onOwnLines;
        // A row is on its own line when its stored line number falls on one of this post's lines.
        // E.g. layout A, A, B saved B on LineOrd 3; after A gains a seat, B's only line is index 3
        // while the row says index 2, so the row moves to seats[0].
        for (const auto &[line, name] : it.value()) {
            if (seats.contains(line - 1))
                onOwnLines.insert(line);
        }
        // The set holds distinct line numbers, so duplicate line numbers also fall back to seat
        // order.
        const bool asSaved = onOwnLines.size() == it.value().size();
        // Rows beyond the post's seat count are dropped in either case.
        for (int k = 0; k < int(it.value().size()) && k < int(seats.size()); ++k) {
            const auto &[line, name] = it.value()[k];
            ballot.names[asSaved ? line - 1 : seats[k]] = name;
        }
    }
    // With several page rows the newest id wins; the category stays unset when the query gives no
    // valid value.
    const QVariant category =
        db.scalar(u"select pageTbr from tb_tjPage where cpid=? and PageOrd=? order by id desc"_s, {eventId, page});
    if (category.isValid())
        ballot.category = category.toInt();
    return ballot;
}

Outcome saveBallot(Database &db, int eventId, int page, const std::vector<BallotLine> &lines, const QStringList &names,
                   int category)
{
    // The names are checked before the transaction starts, so a refused save writes nothing.
    if (const Outcome checked = checkNames(names); !checked)
        return checked;
    Transaction tx(db);
    lockEventInput(db, eventId);
    // Read under the lock, so the old text in the log is the state this save replaces.
    const StoredBallot before = loadBallot(db, eventId, page, lines);
    writeBallot(db, eventId, page, lines, names, category);
    // A change of category alone on a ballot without votes is not logged, because votesText is
    // empty on both sides.
    if (const QString was = votesText(before.names, before.category), now = votesText(names, category); was != now)
        ChangeLog::recommendationChanged(db, QString::fromUtf16(changekind::RecommendationBallotSaved), eventId,
                                         pagesText(page, page), was, now);
    tx.commit();
    return Outcome::success();
}

Outcome copyBallot(Database &db, int eventId, const std::vector<BallotLine> &lines, const QStringList &names,
                   int category, int first, int last)
{
    if (const Outcome checked = checkNames(names); !checked)
        return checked;
    Transaction tx(db);
    lockEventInput(db, eventId);
    // Every page gets identical rows; existing ballots in the range are replaced.
    for (int page = first; page <= last; ++page)
        writeBallot(db, eventId, page, lines, names, category);
    // One log entry covers the whole range and has no old text; with first > last nothing is
    // written and the empty transaction is still committed.
    if (first <= last)
        ChangeLog::recommendationChanged(db, QString::fromUtf16(changekind::RecommendationBallotsCopied), eventId,
                                         pagesText(first, last), {}, votesText(names, category));
    tx.commit();
    return Outcome::success();
}

int ballotCount(const Database &db, int eventId)
{
    // Page rows without votes are not counted; an absent maximum reads as 0, which max raises to
    // 1.
    const int highest = db.scalar(u"select max(pageOrd) from tb_tjInput where cpid=?"_s, {eventId}).toInt();
    return std::max(highest, 1);
}

int highestBallotInUse(const Database &db, int eventId)
{
    // Unlike ballotCount, a ballot holding only a category counts, and no ballot at all gives 0.
    const int votes = db.scalar(u"select max(pageOrd) from tb_tjInput where cpid=?"_s, {eventId}).toInt();
    const int pages = db.scalar(u"select max(PageOrd) from tb_tjPage where cpid=?"_s, {eventId}).toInt();
    return std::max(votes, pages);
}

int ballotsWithVotes(const Database &db, int eventId)
{
    // Counts distinct ballot numbers with a non-blank name whose post still belongs to the event,
    // so rows left by removed posts do not make a ballot count.
    return db
        .scalar(u"select count(*) from (select pageOrd from tb_tjInput where cpid=? and not "_s
                    + db.dialect().isBlank(u"gbName"_s)
                    + u" and zwid in (select id from tb_tjzw where cpid=?) group by pageOrd) ballots"_s,
                {eventId, eventId})
        .toInt();
}

std::vector<VotedPerson> votedList(const Database &db, int eventId, int minVotes)
{
    std::vector<VotedPerson> list =
        readVotes(db.query(u"select count(id), gbName from tb_tjInput where cpid=? group by gbName"_s, {eventId}));
    std::erase_if(list, [minVotes](const VotedPerson &p) { return p.votes < minVotes; });
    return list;
}

std::vector<VotedPerson> postVotes(const Database &db, int eventId, int zwid)
{
    return readVotes(db.query(u"select count(id), gbName from tb_tjInput where cpid=? and zwid=? and "_s
                                  + db.dialect().isBlank(u"gbName"_s).prepend(u"not "_s) + u" group by gbName"_s,
                              {eventId, zwid}));
}

Outcome addToBallot(QStringList &names, const QString &name)
{
    // Only an exact match refuses; a name differing in spaces is accepted.
    if (names.contains(name))
        return Outcome::refused(u"该干部已设置推荐职务，不能重复添加!"_s);
    for (QString &line : names) {
        // Only a truly empty string counts as free here, unlike enterFrom, which trims.
        if (line.isEmpty()) {
            line = name;
            break;
        }
    }
    return Outcome::success();
}

void fillByVotes(const Database &db, int eventId, const std::vector<BallotLine> &lines, QStringList &names,
                 int minVotes)
{
    QList<int> postOrder;
    QHash<int, QList<int>> seatLines;
    // postOrder keeps each post where its first seat line appears, so posts fill in ballot order.
    for (int i = 0; i < int(lines.size()); ++i) {
        if (!seatLines.contains(lines[i].zwid))
            postOrder << lines[i].zwid;
        seatLines[lines[i].zwid] << i;
    }
    for (const int zwid : postOrder) {
        const QList<int> &seats = seatLines[zwid];
        const std::vector<VotedPerson> votes = postVotes(db, eventId, zwid);
        int next = 0; // the next seat line of the post to fill
        // r also stops at the seat count, so a skipped person uses up a rank: seats {0, 1}, votes
        // X 5, Y 4, Z 3 with X above seat 0 puts Y on seat 0, and seat 1 keeps what it held.
        for (int r = 0; r < int(votes.size()) && r < int(seats.size()) && next < int(seats.size()); ++r) {
            // The list is sorted by votes, so the first person under the limit ends the post.
            if (minVotes > 0 && votes[r].votes < minVotes)
                break;
            // Only lines above the seat being filled are checked; a name already on it or on a
            // later seat is written over.
            const QStringList above = names.mid(0, seats[next]);
            if (above.contains(votes[r].name))
                continue;
            names[seats[next++]] = votes[r].name;
        }
    }
}

void deleteBallot(Database &db, int eventId, int page)
{
    const QString del = db.dialect().sqlDelete();
    Transaction tx(db);
    lockEventInput(db, eventId);
    const int votes = db.execute(del + u"from tb_tjInput where cpid=? and pageOrd=?"_s, {eventId, page});
    db.execute(del + u"from tb_tjPage where cpid=? and PageOrd=?"_s, {eventId, page});
    // Logged only when vote rows were removed; the log text gives the number of rows deleted as
    // votes.
    if (votes > 0)
        ChangeLog::recommendationChanged(db, QString::fromUtf16(changekind::RecommendationBallotsDeleted), eventId,
                                         pagesText(page, page) + u"，%1票"_s.arg(votes));
    tx.commit();
}

int deleteBallots(Database &db, int eventId, int first, int last)
{
    if (first <= last) {
        const QString del = db.dialect().sqlDelete();
        Transaction tx(db);
        lockEventInput(db, eventId);
        const int votes =
            db.execute(del + u"from tb_tjInput where cpid=? and pageOrd between ? and ?"_s, {eventId, first, last});
        db.execute(del + u"from tb_tjPage where cpid=? and PageOrd between ? and ?"_s, {eventId, first, last});
        const int gap = last - first + 1;
        // Closes the gap: deleting 3..5 of 10 gives gap 3, so ballot 6 becomes 3 and 10 becomes 7.
        db.execute(u"update tb_tjInput set pageOrd=pageOrd-? where pageOrd>? and cpid=?"_s, {gap, last, eventId});
        db.execute(u"update tb_tjPage set PageOrd=PageOrd-? where PageOrd>? and cpid=?"_s, {gap, last, eventId});
        // Logged even when the range held no votes.
        ChangeLog::recommendationChanged(db, QString::fromUtf16(changekind::RecommendationBallotsDeleted), eventId,
                                         pagesText(first, last) + u"，%1票"_s.arg(votes));
        tx.commit();
    }
    // Read after the commit, so it reflects the renumbered ballots; with first > last it is the
    // unchanged count.
    return ballotCount(db, eventId);
}

} // namespace quorvel
