/*
 * Loads, saves and deletes recommendation events, which are tb_cp rows of the recommendation
 * khmethod, together with their posts in tb_tjzw. A save passes the edited post grid through
 * readGrid, which validates it and folds rows with the same name, and then through plan, which
 * matches the result against the stored posts by name and counts the votes that removals would
 * delete. planPosts returns that plan without writing anything, and writePosts refuses when votes
 * would be lost and deleteVotes is false. Matched posts keep their ids, so the ballots in
 * tb_tjInput stay attached when only seats or order change.
 */
#include "tjevent.h"

#include "changelog/changelog.h"
#include "changelog/eventchangewatch.h"

#include "database/database.h"
#include "forms/khmethod.h"
#include "inputlock.h"

#include <QHash>
#include <QSet>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

QString tbrlbColumns()
{
    // This order must match event.tbrlb and the six values that loadTjEvent reads from index 5
    // onward.
    return u"tbrlb1, tbrlb2, tbrlb3, tbrlb4, tbrlb5, tbrlb6"_s;
}

} // namespace

TjEvent TjEvent::fresh()
{
    TjEvent event;
    // Only the first two names are set, so a fresh event's categoryCount is 2.
    event.tbrlb[0] = u"区（市县）领导干部"_s;
    event.tbrlb[1] = u"中层及其他"_s;
    return event;
}

int TjEvent::categoryCount() const
{
    // The count is the highest named index, not the number of names: names in slots 1 and 3 give
    // 3, with category 2 left unnamed.
    for (int k = 6; k >= 1; --k) {
        if (!tbrlb[k - 1].isEmpty())
            return k;
    }
    return 0;
}

QString TjEvent::categoryName(int k) const
{
    // Empty for any k outside 1 to 6.
    return k >= 1 && k <= 6 ? tbrlb[k - 1] : QString();
}

std::optional<TjEvent> loadTjEvent(const Database &db, int eventId)
{
    // The khmethod filter means an id that belongs to another kind of event returns nullopt.
    QSqlQuery q = db.query(u"select id, cpmc, khDate, OutP, RevP, "_s + tbrlbColumns()
                               + u" from tb_cp where id=? and khmethod=?"_s,
                           {eventId, Khmethod::Recommendation});
    if (!q.next())
        return std::nullopt;
    TjEvent event;
    event.id = q.value(0).toInt();
    event.cpmc = q.value(1).toString();
    // A NULL date reads as an invalid QDate, which saveTjEvent writes back as NULL.
    event.khDate = q.value(2).toDate();
    event.outP = q.value(3).toInt();
    event.revP = q.value(4).toInt();
    for (int k = 0; k < 6; ++k)
        event.tbrlb[k] = q.value(5 + k).toString();
    return event;
}

std::vector<TjPost> loadPosts(const Database &db, int eventId)
{
    std::vector<TjPost> posts;
    // Ordered by ord and then id, the order used for columns and for postsText.
    QSqlQuery q = db.query(u"select id, zwmc, zwCount, ord from tb_tjzw where cpid=? order by ord, id"_s, {eventId});
    while (q.next())
        posts.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt()});
    return posts;
}

namespace {

QString postsText(const std::vector<TjPost> &posts)
{
    QStringList parts;
    for (const TjPost &post : posts)
        parts << u"%1×%2"_s.arg(post.zwmc).arg(post.zwCount);
    // Example: A with 2 seats and B with 1 give "A×2、B×1"; logPostChanges logs only when this text
    // differs.
    return parts.join(u'、');
}

// The change log's entry for posts whose names or seats changed. An event's first posts are
// no change: nothing can have been tallied without posts.
void logPostChanges(Database &db, int eventId, const std::vector<TjPost> &before, const std::vector<TjPost> &after)
{
    if (!before.empty() && postsText(before) != postsText(after))
        ChangeLog::recommendationChanged(db, QString::fromUtf16(changekind::RecommendationPostsChanged), eventId,
                                         u"推荐职务"_s, postsText(before), postsText(after));
}

// Votes per post (rows of the ballots), keyed by post id.
QHash<int, int> votesByPost(const Database &db, int eventId)
{
    QHash<int, int> votes;
    // Counts every input row of each post, including rows with a blank name.
    QSqlQuery q = db.query(u"select zwid, count(*) from tb_tjInput where cpid=? group by zwid"_s, {eventId});
    while (q.next())
        votes.insert(q.value(0).toInt(), q.value(1).toInt());
    return votes;
}

// The final rows of the grid: one per name (the later row's seats and place win), in grid order
// of their last row.
struct GridPost
{
    QString name;
    int seats = 1;
    int ord = 0;
};

Outcome readGrid(const std::vector<PostRow> &grid, std::vector<GridPost> *posts)
{
    // Maps each trimmed name to its position in *posts, so a repeated name updates its first
    // entry.
    QHash<QString, int> index;
    for (int r = 0; r < int(grid.size()); ++r) {
        const QString name = grid[r].zwmc.trimmed();
        if (name.isEmpty())
            continue;
        if (name.size() > kTjNameLength)
            return Outcome::refused(u"第%1行的职务名称不能超过%2个字符。"_s.arg(r + 1).arg(kTjNameLength));
        if (grid[r].zwCount < 1 || grid[r].zwCount > kMaxSeats)
            return Outcome::refused(u"第%1行的职数应为1至%2。"_s.arg(r + 1).arg(kMaxSeats));
        const auto found = index.constFind(name);
        // Example: rows "A"×1, "B"×2, "A"×3 give A with seats 3 and ord 3 (at the position of its
        // first row) and B with seats 2 and ord 2.
        if (found != index.constEnd()) {
            (*posts)[found.value()].seats = grid[r].zwCount;
            (*posts)[found.value()].ord = r + 1;
        } else {
            index.insert(name, int(posts->size()));
            posts->push_back({name, grid[r].zwCount, r + 1});
        }
    }
    // The limit applies to the seats summed after folding, not to the grid rows.
    int lines = 0;
    for (const GridPost &post : *posts)
        lines += post.seats;
    if (lines > kMaxPostLines)
        return Outcome::refused(u"推荐职务的职数合计不能超过%1。"_s.arg(kMaxPostLines));
    return Outcome::success();
}

PostChanges plan(const Database &db, int eventId, const std::vector<TjPost> &before, const std::vector<GridPost> &after)
{
    PostChanges changes;
    QHash<QString, int> seatsAfter;
    for (const GridPost &post : after)
        seatsAfter.insert(post.name, post.seats);
    const QHash<int, int> votes = votesByPost(db, eventId);
    QSet<QString> matched;
    // Each name matches only its first stored post, the same rule writePosts uses through byName.
    for (const TjPost &post : before) {
        const auto found = seatsAfter.constFind(post.zwmc);
        // A second stored post of one name (older data) is not matched and goes.
        if (found != seatsAfter.constEnd() && !matched.contains(post.zwmc)) {
            matched.insert(post.zwmc);
            // A matched post counts as kept when its seats are unchanged and as reseated
            // otherwise.
            ++(found.value() == post.zwCount ? changes.kept : changes.reseated);
            continue;
        }
        ++changes.removed;
        // Only removed posts that have input rows add to votesDeleted and to the list in the
        // message.
        if (const int n = votes.value(post.id)) {
            changes.votesDeleted += n;
            changes.removedWithVotes << u"%1（%2票）"_s.arg(post.zwmc, QString::number(n));
        }
    }
    // Example: stored A and B, grid A and C: A is kept or reseated, B is removed, and added is 2 −
    // 1 = 1.
    changes.added = int(after.size()) - int(matched.size());
    return changes;
}

// Writes the posts inside the caller's transaction.
Outcome writePosts(Database &db, int eventId, const std::vector<PostRow> &grid, bool deleteVotes, PostChanges *changes)
{
    std::vector<GridPost> after;
    if (const Outcome read = readGrid(grid, &after); !read)
        return read;
    // Ballot saves of other computers wait until the posts are written, so that no vote is
    // added to a post while its seats are checked or it is deleted.
    lockEventInput(db, eventId);
    // Read after the lock, so the plan sees every ballot that other computers have committed.
    const std::vector<TjPost> before = loadPosts(db, eventId);
    const PostChanges planned = plan(db, eventId, before, after);
    if (changes)
        *changes = planned;
    // This refusal comes before any write to the posts.
    if (planned.votesDeleted > 0 && !deleteVotes)
        return Outcome::refused(
            u"以下职务已有选票，删除或改名将同时删除这些选票：%1"_s.arg(planned.removedWithVotes.join(u"、"_s)));

    // Posts are matched by name so that a post keeps its id, and the ballots typed for it stay
    // attached, when only its seats or its place change.
    QHash<QString, int> byName;
    for (const TjPost &post : before) {
        // Only the first stored post of a name keeps its id; any second one is absent from `kept`
        // and is deleted below.
        if (!byName.contains(post.zwmc))
            byName.insert(post.zwmc, post.id);
    }
    QHash<int, int> seatsBefore;
    for (const TjPost &post : before)
        seatsBefore.insert(post.id, post.zwCount);
    QSet<int> kept;
    for (const GridPost &post : after) {
        const auto found = byName.constFind(post.name);
        if (found == byName.constEnd()) {
            kept.insert(int(db.insert(u"tb_tjzw"_s, {u"cpid"_s, u"ord"_s, u"zwmc"_s, u"zwCount"_s},
                                      {eventId, post.ord, post.name, post.seats}, u"id"_s)));
            continue;
        }
        const int id = found.value();
        // Only a reduction is checked: the new seats must be at least the most names any single
        // ballot holds for this post.
        if (post.seats < seatsBefore.value(id)) {
            const int most = mostNamesOnABallot(db, eventId, id);
            if (most > post.seats)
                return Outcome::refused(
                    u"%1：已有选票为该职务填写了%2人，职数不能少于%2。"_s.arg(post.name, QString::number(most)));
        }
        db.execute(u"update tb_tjzw set ord=?, zwCount=? where id=?"_s, {post.ord, post.seats, id});
        kept.insert(id);
    }
    const QString del = db.dialect().sqlDelete();
    // Input and tally rows of a removed post are deleted before the post itself.
    for (const TjPost &post : before) {
        if (kept.contains(post.id))
            continue;
        db.execute(del + u"from tb_tjInput where cpid=? and zwid=?"_s, {eventId, post.id});
        db.execute(del + u"from tb_tjdptj where cpid=? and zwid=?"_s, {eventId, post.id});
        db.execute(del + u"from tb_tjzw where id=?"_s, {post.id});
    }
    // The log compares the stored posts from before with a fresh read of what was written.
    logPostChanges(db, eventId, before, loadPosts(db, eventId));
    return Outcome::success();
}

Outcome checkEvent(const TjEvent &event)
{
    for (int k = 1; k <= 6; ++k) {
        if (event.categoryName(k).size() > kTjNameLength)
            return Outcome::refused(u"类别%1的名称不能超过%2个字符。"_s.arg(k).arg(kTjNameLength));
    }
    return Outcome::success();
}

} // namespace

int mostNamesOnABallot(const Database &db, int eventId, int zwid)
{
    // Counts non-blank names per ballot and takes the largest: ballots with 3 and 2 names give 3.
    // With no ballots, max is NULL, which reads as 0.
    return db
        .scalar(u"select max(n) from (select count(*) as n from tb_tjInput where cpid=? and zwid=? and not "_s
                    + db.dialect().isBlank(u"gbName"_s) + u" group by pageOrd) ballots"_s,
                {eventId, zwid})
        .toInt();
}

PostChanges planPosts(const Database &db, int eventId, const std::vector<PostRow> &grid)
{
    // A grid that the save refuses changes nothing: there is nothing to ask about.
    std::vector<GridPost> after;
    // The refusal's message is dropped here; saving reports it.
    if (!readGrid(grid, &after))
        return {};
    return plan(db, eventId, loadPosts(db, eventId), after);
}

Outcome saveTjEvent(Database &db, TjEvent &event, const std::vector<PostRow> &grid, bool deleteVotes,
                    PostChanges *changes)
{
    if (const Outcome checked = checkEvent(event); !checked)
        return checked;
    Transaction tx(db);
    // An invalid date is bound as a typed null QDate, so the column is set to NULL.
    QVariantList values{event.cpmc,
                        event.khDate.isValid() ? QVariant(event.khDate) : QVariant(QMetaType(QMetaType::QDate)),
                        event.outP, event.revP};
    for (const QString &name : event.tbrlb)
        values << name;
    int id = event.id;
    // Id 0 marks a new event: it is inserted with the recommendation khmethod; otherwise the
    // stored row is updated.
    if (id == 0) {
        values << Khmethod::Recommendation;
        id = int(db.insert(u"tb_cp"_s,
                           {u"cpmc"_s, u"khDate"_s, u"OutP"_s, u"RevP"_s, u"tbrlb1"_s, u"tbrlb2"_s, u"tbrlb3"_s,
                            u"tbrlb4"_s, u"tbrlb5"_s, u"tbrlb6"_s, u"khmethod"_s},
                           values, u"id"_s));
    } else {
        values << id;
        db.execute(u"update tb_cp set cpmc=?, khDate=?, OutP=?, RevP=?, tbrlb1=?, tbrlb2=?, tbrlb3=?, tbrlb4=?, "
                   u"tbrlb5=?, tbrlb6=? where id=?"_s,
                   values);
    }
    if (const Outcome written = writePosts(db, id, grid, deleteVotes, changes); !written)
        return written;
    // event.id is still 0 here for a new event, because it is set only after the commit below; a
    // refused save therefore leaves it unchanged.
    if (event.id == 0)
        ChangeLog::recommendationChanged(db, QString::fromUtf16(changekind::EventCreated), id,
                                         u"推荐职务：%1"_s.arg(postsText(loadPosts(db, id))));
    tx.commit();
    event.id = id;
    return Outcome::success();
}

Outcome savePosts(Database &db, int eventId, const std::vector<PostRow> &grid, bool deleteVotes, PostChanges *changes)
{
    Transaction tx(db);
    if (const Outcome written = writePosts(db, eventId, grid, deleteVotes, changes); !written)
        return written;
    tx.commit();
    return Outcome::success();
}

void deleteTjEvent(Database &db, int eventId)
{
    const QString del = db.dialect().sqlDelete();
    Transaction tx(db);
    logEventDeleted(db, eventId); // rolled back with the rest when it is another kind of event
    // Another kind of event of that id keeps its rows.
    if (db.execute(del + u"from tb_cp where id=? and khmethod=?"_s, {eventId, Khmethod::Recommendation}) == 0)
        return;
    // These rows are deleted only when the tb_cp row of the recommendation kind was found and
    // deleted.
    for (const QString &table : {u"tb_tjdx"_s, u"tb_tjzw"_s, u"tb_tjInput"_s, u"tb_tjPage"_s, u"tb_tjdptj"_s})
        db.execute(del + u"from "_s + table + u" where cpid=?"_s, {eventId});
    tx.commit();
}

} // namespace quorvel
