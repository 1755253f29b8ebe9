#include "tjevent.h"

#include "changelog/changelog.h"
#include "changelog/eventchangewatch.h"

#include "database/database.h"

#include <QHash>
#include <QSet>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

constexpr int kRecommendationMethod = 21;

QString tbrlbColumns()
{
    return u"tbrlb1, tbrlb2, tbrlb3, tbrlb4, tbrlb5, tbrlb6"_s;
}

} // namespace

TjEvent TjEvent::fresh()
{
    TjEvent event;
    event.tbrlb[0] = u"区（市县）领导干部"_s;
    event.tbrlb[1] = u"中层及其他"_s;
    return event;
}

int TjEvent::categoryCount() const
{
    for (int k = 6; k >= 1; --k) {
        if (!tbrlb[k - 1].isEmpty())
            return k;
    }
    return 0;
}

QString TjEvent::categoryName(int k) const
{
    return k >= 1 && k <= 6 ? tbrlb[k - 1] : QString();
}

std::optional<TjEvent> loadTjEvent(const Database &db, int eventId)
{
    QSqlQuery q = db.query(u"select id, cpmc, khDate, OutP, RevP, "_s + tbrlbColumns()
                               + u" from tb_cp where id=? and khmethod=?"_s,
                           {eventId, kRecommendationMethod});
    if (!q.next())
        return std::nullopt;
    TjEvent event;
    event.id = q.value(0).toInt();
    event.cpmc = q.value(1).toString();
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
    return parts.join(u'、');
}

// The change log's entry for a save: a new event, or posts whose names or seats changed.
void logPostChanges(Database &db, int id, bool created, const std::vector<TjPost> &before,
                    const std::vector<TjPost> &after)
{
    if (created)
        ChangeLog::recommendationChanged(db, QString::fromUtf16(changekind::EventCreated), id,
                                         u"推荐职务：%1"_s.arg(postsText(after)));
    else if (postsText(before) != postsText(after))
        ChangeLog::recommendationChanged(db, QString::fromUtf16(changekind::RecommendationPostsChanged), id,
                                         u"推荐职务"_s, postsText(before), postsText(after));
}

} // namespace

void saveTjEvent(Database &db, TjEvent &event, const std::vector<PostRow> &grid)
{
    Transaction tx(db);
    QVariantList values{event.cpmc,
                        event.khDate.isValid() ? QVariant(event.khDate) : QVariant(QMetaType(QMetaType::QDate)),
                        event.outP, event.revP};
    for (const QString &name : event.tbrlb)
        values << name;
    int id = event.id;
    if (id == 0) {
        values << kRecommendationMethod;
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

    // Posts are matched by name so that a post keeps its id, and the ballots typed for it stay
    // attached, when only its seats or its place change.
    const std::vector<TjPost> before = loadPosts(db, id);
    QHash<QString, int> byName;
    for (const TjPost &post : before) {
        if (!byName.contains(post.zwmc))
            byName.insert(post.zwmc, post.id);
    }
    QSet<int> kept;
    for (int r = 0; r < int(grid.size()); ++r) {
        const QString name = grid[r].zwmc.trimmed();
        if (name.isEmpty())
            continue;
        const auto found = byName.constFind(name);
        if (found != byName.constEnd()) {
            db.execute(u"update tb_tjzw set ord=?, zwCount=? where id=?"_s, {r + 1, grid[r].zwCount, found.value()});
            kept.insert(found.value());
        } else {
            const int postId = int(db.insert(u"tb_tjzw"_s, {u"cpid"_s, u"ord"_s, u"zwmc"_s, u"zwCount"_s},
                                             {id, r + 1, name, grid[r].zwCount}, u"id"_s));
            byName.insert(name, postId);
            kept.insert(postId);
        }
    }
    for (const TjPost &post : before) {
        if (!kept.contains(post.id))
            db.execute(db.dialect().sqlDelete() + u"from tb_tjzw where id=?"_s, {post.id});
    }
    logPostChanges(db, id, event.id == 0, before, loadPosts(db, id));
    tx.commit();
    event.id = id;
}

void deleteTjEvent(Database &db, int eventId)
{
    const QString del = db.dialect().sqlDelete();
    Transaction tx(db);
    logEventDeleted(db, eventId); // rolled back with the rest when it is another kind of event
    // Another kind of event of that id keeps its rows.
    if (db.execute(del + u"from tb_cp where id=? and khmethod=?"_s, {eventId, kRecommendationMethod}) == 0)
        return;
    for (const QString &table : {u"tb_tjdx"_s, u"tb_tjzw"_s, u"tb_tjInput"_s, u"tb_tjPage"_s, u"tb_tjdptj"_s})
        db.execute(del + u"from "_s + table + u" where cpid=?"_s, {eventId});
    tx.commit();
}

} // namespace quorvel
